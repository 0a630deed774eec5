/*
 * Runs the app in a desktop window in real time. Window owns the SDL objects and maps between
 * window and world positions, EventPump turns SDL events into world input and focus or pause
 * messages, and runWindow ties both to a RunSession. Each round of its loop reads events, lets the
 * drivers act, steps the world by the measured time, shows the picture and sleeps for what is left
 * of the frame. The loop's exits all lead to the session's finish.
 */
#include "app/WindowRunner.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/InputScript.hpp"
#include "app/MouseFinger.hpp"
#include "app/RunSession.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/sdl/Sdl.hpp"

namespace tw {

namespace {

// A variable that is set but empty counts as not set.
bool hasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Number row and keypad digits give the same key; a key without a mapping gives nothing and is
// dropped by the caller.
std::optional<Key> keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_a:
      return Key::A;
    case SDLK_d:
      return Key::D;
    case SDLK_w:
      return Key::W;
    case SDLK_s:
      return Key::S;
    case SDLK_0:
    case SDLK_KP_0:
      return Key::Num0;
    case SDLK_1:
    case SDLK_KP_1:
      return Key::Num1;
    case SDLK_2:
    case SDLK_KP_2:
      return Key::Num2;
    case SDLK_3:
    case SDLK_KP_3:
      return Key::Num3;
    case SDLK_4:
    case SDLK_KP_4:
      return Key::Num4;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

// The window and what shows the world's picture in it.
class Window {
 public:
  // Undone in reverse order of making, since the texture belongs to the renderer and the renderer
  // to the window. The checks let an open that stopped halfway be undone as far as it got.
  ~Window() {
    if (texture_) sdl_->SDL_DestroyTexture(texture_);
    if (renderer_) sdl_->SDL_DestroyRenderer(renderer_);
    if (window_) sdl_->SDL_DestroyWindow(window_);
    if (started_) sdl_->SDL_Quit();
  }

  // Empty on success, else why no window could be opened.
  std::string open(int width, int height) {
    width_ = width;
    height_ = height;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool explicitDriver = asked && *asked;
    // Without a display server, SDL would probe for one noisily and then settle on its
    // off-screen driver, which shows nothing; say so plainly instead.
    if (!explicitDriver && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY")) return "no display (DISPLAY is not set)";
    sdl_ = sdl().api();
    if (!sdl_) return "SDL cannot be opened: " + sdl().error();
    if (sdl_->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return sdl_->SDL_GetError();
    started_ = true;
    // The name can be null, which a std::string must not be built from.
    const std::string driver = sdl_->SDL_GetCurrentVideoDriver() ? sdl_->SDL_GetCurrentVideoDriver() : "";
    // A driver named in SDL_VIDEODRIVER is taken as it is, so asking for "dummy" opens a window on
    // it; only one that SDL settled on by itself is refused.
    if (!explicitDriver && (driver == "offscreen" || driver == "dummy"))
      return "no display (only SDL's " + driver + " driver)";
    // Shrunk to fit the display, keeping the picture's aspect; never enlarged.
    double scale = 1.0;
    // A 720x1280 picture on a usable area of 1920x1280 gives min(1, 2.53, 0.9) = 0.9, so the
    // window opens at 648x1152. If the area cannot be read, the scale stays 1.
    SDL_Rect usable;
    if (sdl_->SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
      scale = std::min({1.0, 0.95 * usable.w / width, 0.9 * usable.h / height});
    const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
    window_ = sdl_->SDL_CreateWindow("Tintwhirl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return sdl_->SDL_GetError();
    // Software drawing is the fallback where no accelerated renderer can be made.
    renderer_ = sdl_->SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = sdl_->SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return sdl_->SDL_GetError();
    // The texture has the size of the world's picture, not of the window, so resizing the window
    // changes only how it is stretched in present.
    texture_ = sdl_->SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return sdl_->SDL_GetError();
    sdl_->SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return {};
  }

  [[nodiscard]] const Sdl& api() const { return *sdl_; }

  // Where the picture sits in a window of this size: as large as fits, centred.
  [[nodiscard]] SDL_FRect fit(int windowW, int windowH) const {
    // The smaller ratio wins: 720x1280 in a 1280x1280 window gives s = 1 and a picture at x = 280,
    // with a 280 wide bar on each side.
    const float s = std::min(static_cast<float>(windowW) / width_, static_cast<float>(windowH) / height_);
    const float w = width_ * s, h = height_ * s;
    return {(windowW - w) * 0.5f, (windowH - h) * 0.5f, w, h};
  }

  // A mouse position (window points, y down) as world screen pixels (y up).
  [[nodiscard]] Vector2 toWorld(int x, int y) const {
    int ww = 0, wh = 0;
    // Mouse events come in window points, so the window size is used here and not the renderer's
    // output size, which can be larger on a high-density display.
    sdl_->SDL_GetWindowSize(window_, &ww, &wh);
    const SDL_FRect r = fit(ww, wh);
    // A window without area would lead to a division by zero below.
    if (r.w <= 0 || r.h <= 0) return {};
    // In that 1280x1280 window, a click at (640, 0) becomes (360, 1280), the middle of the top
    // edge. Clicks on the bars are not clamped: x = 0 gives -280.
    return {(static_cast<float>(x) - r.x) * width_ / r.w, height_ - (static_cast<float>(y) - r.y) * height_ / r.h};
  }

  void present(const PixelBuffer& picture) {
    // The upload reads height_ rows of width_ * 4 bytes, four per RGBA pixel, so a picture of
    // another size must not reach it.
    if (picture.width() != width_ || picture.height() != height_) return;
    sdl_->SDL_UpdateTexture(texture_, nullptr, picture.bytes(), width_ * 4);
    int ow = 0, oh = 0;
    sdl_->SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_FRect r = fit(ow, oh);
    // Clearing to black paints the bars the picture does not cover.
    sdl_->SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl_->SDL_RenderClear(renderer_);
    // The picture is stored bottom row first; the window's rows go top down.
    sdl_->SDL_RenderCopyExF(renderer_, texture_, nullptr, &r, 0.0, nullptr, SDL_FLIP_VERTICAL);
    sdl_->SDL_RenderPresent(renderer_);
  }

 private:
  const Sdl* sdl_ = nullptr;
  bool started_ = false;
  int width_ = 0, height_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
};

// Mouse, keys and window events into the world.
class EventPump {
 public:
  EventPump(World& world, const Window& window) : world_(world), window_(window) {}

  // False once the window asked to close.
  bool pump() {
    InputModule* input = world_.module<InputModule>();
    SDL_Event e;
    while (window_.api().SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          Debug::Log("Window: close requested");
          return false;
        case SDL_MOUSEBUTTONDOWN:
          // Only the left button acts as a finger. Ctrl or Shift held when the press is handled
          // sets the extra flag.
          if (e.button.button == SDL_BUTTON_LEFT)
            mouse_.press(world_, window_.toWorld(e.button.x, e.button.y),
                         (window_.api().SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0);
          break;
        case SDL_MOUSEMOTION:
          mouse_.move(world_, window_.toWorld(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT) mouse_.release(world_, window_.toWorld(e.button.x, e.button.y));
          break;
        case SDL_MOUSEWHEEL:
          if (input) input->wheel(e.wheel.preciseY);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          // A held key sends repeated SDL_KEYDOWN events; dropping them gives the world one
          // keyDown for each real press.
          if (e.key.repeat == 0 && input)
            if (const auto k = keyOf(e.key.keysym.sym)) e.type == SDL_KEYDOWN ? input->keyDown(*k) : input->keyUp(*k);
          break;
        case SDL_WINDOWEVENT:
          window(e.window.event);
          break;
        default:
          break;
      }
    }
    return true;
  }

  [[nodiscard]] bool minimised() const noexcept { return minimised_; }

 private:
  void window(Uint8 event) {
    switch (event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        world_.sendApplicationFocus(true);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        world_.sendApplicationFocus(false);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        // The flag makes pause messages go out only on a change. A window shown at startup sends
        // no resume, and when both RESTORED and SHOWN follow one minimise, only the first resumes
        // the world.
        if (!minimised_) world_.sendApplicationPause(true);
        minimised_ = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
        if (minimised_) world_.sendApplicationPause(false);
        minimised_ = false;
        break;
      default:
        break;
    }
  }

  World& world_;
  const Window& window_;
  bool minimised_ = false;
  MouseFinger mouse_;
};

// A steady clock is not moved by changes to the system time. Only differences between two readings
// mean anything.
double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int runWindow(const RunOptions& options) {
  Window window;  // made before the session so that the world ends before SDL does
  RunSession session;
  if (auto status = session.prepare(options)) return *status;

  // Options are checked before this, so a bad one ends the run without a window flashing up. On
  // failure here no world exists yet, so finish is not called.
  if (const std::string why = window.open(options.width, options.height); !why.empty()) {
    std::cerr << "tintwhirl: cannot open a window: " << why << "; run with --headless\n";
    return 2;
  }
  // Set inside the callback, which start runs once the world is made and before the scene loads.
  // It stays null if the world has no RenderModule, and then nothing is presented.
  RenderModule* render = nullptr;
  if (auto status = session.start(options, [&](World& w) {
        render = w.module<RenderModule>();
        if (render) render->setContinuous(true);  // a window shows every frame
        // The window plays its sounds; without an output device it runs silent, as headless.
        if (const std::string why = w.addModule<AudioMixer>().open(); !why.empty())
          Debug::LogWarning("Audio: no sound output (" + why + ")");
      }))
    return *status;
  // Valid only after start has succeeded, as start is what makes the world.
  World* world = &session.world();
  auto& drivers = session.drivers();
  Debug::Log("Window: " + std::to_string(options.width) + "x" + std::to_string(options.height));

  EventPump events(*world, window);
  // Taken after loading, so the time spent on the scene does not count towards elapsed.
  const double start = nowSeconds();
  double last = start;
  bool firstFrame = true;
  while (true) {
    const double frameStart = nowSeconds();
    const double elapsed = frameStart - start;
    // Events are read first so that this frame's step already sees them.
    if (!events.pump()) break;
    if (options.seconds && elapsed >= *options.seconds) break;
    bool quit = false;
    // The call stands left of the || so that every driver runs even after an earlier one asked to
    // quit.
    for (auto& d : drivers) quit = d->beforeFrame(*world, elapsed) || quit;
    if (quit) break;
    // The real time since the last frame; the first frame counts as one at the target rate.
    const int rate = world->application().targetFrameRate > 0 ? world->application().targetFrameRate : 60;
    // There is no upper limit: after a frame that took 0.25 s the world steps by 0.25 s.
    const double dt = firstFrame ? 1.0 / rate : frameStart - last;
    firstFrame = false;
    // Measured from frame start to frame start, so drawing and sleeping are part of the next step.
    last = frameStart;
    world->step(static_cast<float>(dt));
    for (auto& d : drivers) d->afterFrame(*world, elapsed + dt);
    // A minimised window still steps the world and only skips the presenting.
    if (render && !events.minimised()) window.present(render->screen());
    // Checked after the drivers, so the frame that asks to quit still gets its screenshots and
    // dumps.
    if (world->application().quitRequested) break;
    // At a rate of 60, a frame that used 5 ms sleeps about 11.7 ms. A late frame gives a negative
    // wait and goes straight on, and a remainder of 1 ms or less is not slept.
    const double wait = 1.0 / rate - (nowSeconds() - frameStart);
    if (wait > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return session.finish(options);
}

}  // namespace tw
