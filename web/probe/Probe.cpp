/*
 * Runs a test page in the browser: fingers and the mouse paint square marks, and the page's
 * measurements can be read back as JSON. Each frame takes the waiting SDL events first and then
 * draws, so input shows in the same frame. Touches pass through the finger methods, which tell a
 * one-finger stroke from a pinch, to the store, whose marks are painted afresh into a pixel buffer
 * every time. Positions stay fractions of the window from 0 to 1 and become pixels only for
 * drawing, distances and reports, so marks keep their relative place when the size changes.
 */
#include "web/probe/Probe.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "web/probe/LibraryChecks.hpp"
#include "web/runtime/WebRuntime.hpp"

namespace {
constexpr uint32_t kMarkColour = 0xffe53935;  // red
constexpr int kMarkHalfSize = 12;             // CSS pixels
constexpr size_t kEventsKept = 400;
}  // namespace

Probe::Probe(SDL_Window* window, SDL_Renderer* renderer, Options options)
    : window_(window), renderer_(renderer), options_(options), store_("/data/probe") {
  // The libraries are checked once, before the first frame; state() repeats this stored result.
  libraries_ = LibraryChecks::run("/assets");
  icon_ = IMG_LoadTexture(renderer_, "/assets/icon.svg");
  if (TTF_Font* font = TTF_OpenFont("/assets/DejaVuSans.ttf", 48)) {
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Tintwhirl probe", SDL_Color{255, 255, 255, 255});
    label_ = SDL_CreateTextureFromSurface(renderer_, text);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
  }
  resize();
}

// The renderer must still exist here, since destroying it frees its textures too. Neither it nor
// the window is destroyed by the probe.
Probe::~Probe() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyTexture(icon_);
  SDL_DestroyTexture(label_);
}

// Buffer and texture are always made anew together, because draw() uploads the one into the other
// with a row length of width_ * 4 bytes.
void Probe::resize() {
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
  pixels_.assign(static_cast<size_t>(width_) * height_, options_.background);
}

void Probe::frame() {
  const double now = emscripten_get_now();
  // The first frame has none before it to measure from. The list then holds the latest 240
  // intervals, about four seconds at 60 frames a second.
  if (lastFrame_ > 0) {
    frameTimes_.push_back(now - lastFrame_);
    if (frameTimes_.size() > 240) frameTimes_.erase(frameTimes_.begin());
  }
  lastFrame_ = now;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  draw();
  if (++frames_ == 1) tintwhirl_first_frame();
}

void Probe::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
      fingerDown(static_cast<int64_t>(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y);
      break;
    case SDL_FINGERMOTION:
      fingerMove(static_cast<int64_t>(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y);
      break;
    case SDL_FINGERUP:
      fingerUp(static_cast<int64_t>(event.tfinger.fingerId), event.tfinger.x, event.tfinger.y);
      break;
    // A desktop mouse is one more finger; SDL's copies of touches as mouse events are not.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      int w = 1;
      int h = 1;
      SDL_GetWindowSize(window_, &w, &h);
      const float x = static_cast<float>(event.button.x) / w;
      const float y = static_cast<float>(event.button.y) / h;
      if (event.type == SDL_MOUSEBUTTONDOWN) fingerDown(-1, x, y);
      if (event.type == SDL_MOUSEBUTTONUP) fingerUp(-1, x, y);
      // Without a pressed button there is no finger -1, and fingerMove would add one for a mouse
      // that merely passes over.
      if (event.type == SDL_MOUSEMOTION && fingers_.count(-1) != 0) fingerMove(-1, x, y);
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resize();
      break;
    default:
      break;
  }
}

// Fractions are scaled to pixels before measuring, as width and height differ: 0.3 apart on 1000
// pixels and 0.2 apart on 2000 are 300 and 400, so the distance is 500.
float Probe::fingerDistance() const {
  if (fingers_.size() < 2) return 0;
  const Finger& a = fingers_.begin()->second;
  const Finger& b = std::next(fingers_.begin())->second;
  return std::hypot((a.x - b.x) * width_, (a.y - b.y) * height_);
}

void Probe::fingerDown(int64_t id, float x, float y) {
  fingers_[id] = {x, y};
  maxFingers_ = std::max(maxFingers_, static_cast<int>(fingers_.size()));
  if (fingers_.size() == 2) {
    pinchStart_ = pinchEnd_ = fingerDistance();
    pinching_ = true;  // until every finger is up
    pending_.reset();  // the first finger of a pinch paints nothing
  }
  // A lone press only waits here, since a second finger may still turn it into a pinch. The first
  // move or the release paints it.
  if (fingers_.size() == 1 && !pinching_) pending_ = ProbeStore::Mark{x, y};
  record("down", id, x, y);
}

void Probe::fingerMove(int64_t id, float x, float y) {
  fingers_[id] = {x, y};
  if (fingers_.size() == 2) pinchEnd_ = fingerDistance();
  if (fingers_.size() == 1 && !pinching_) paint({x, y});
  record("move", id, x, y);
}

void Probe::fingerUp(int64_t id, float x, float y) {
  // Must be read before the erase, which would leave no finger to count.
  const bool painted = fingers_.size() == 1 && !pinching_;
  fingers_.erase(id);
  record("up", id, x, y);
  if (painted) {
    // A tap leaves its press's mark; a drag ends where the finger leaves.
    paint(pending_.value_or(ProbeStore::Mark{x, y}));
    store_.commitTap();
  }
  // While one finger of a pinch is still down the flag stays set, so that finger's moves and
  // release paint nothing.
  if (fingers_.empty()) pinching_ = false;
}

// A mark where one finger is, after the one its press left waiting.
void Probe::paint(ProbeStore::Mark mark) {
  // A press at (0.5, 0.5) moved to (0.6, 0.5) adds both marks; a tap hands in the waiting mark
  // itself, and it is added once.
  if (pending_ && (pending_->x != mark.x || pending_->y != mark.y)) store_.addMark(*pending_);
  pending_.reset();
  store_.addMark(mark);
}

void Probe::record(const char* type, int64_t id, float x, float y) {
  events_.push_back({{"type", type}, {"finger", id}, {"x", x * width_}, {"y", y * height_}});
  if (events_.size() > kEventsKept) events_.erase(events_.begin());
}

// Clips the square to the picture, its right and lower edges excluded. With cx 5 and half 12 a row
// covers columns 0 to 16; with cx -20 the count would be -8 and is raised to 0.
void Probe::paintSquare(int cx, int cy, int half, uint32_t argb) {
  for (int y = std::max(0, cy - half); y < std::min(height_, cy + half); ++y) {
    std::fill_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + std::max(0, cx - half),
                std::max(0, std::min(width_, cx + half) - std::max(0, cx - half)), argb);
  }
}

void Probe::draw() {
  std::fill(pixels_.begin(), pixels_.end(), options_.background);
  int cssWidth = 1;
  int cssHeight = 1;
  SDL_GetWindowSize(window_, &cssWidth, &cssHeight);
  // Turns CSS pixels into output pixels: at 1170 pixels for 390 CSS pixels half is 36. The lower
  // bound of 1 prevents a division by zero.
  const int half = kMarkHalfSize * width_ / std::max(1, cssWidth);
  for (const auto& m : store_.marks()) {
    paintSquare(static_cast<int>(m.x * width_), static_cast<int>(m.y * height_), half, kMarkColour);
  }
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width_ * 4);
  // The texture covers the whole output, so no clearing is needed. Icon and label are copied later
  // and lie over the marks.
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  const int side = width_ / 3;
  const SDL_Rect iconRect{(width_ - side) / 2, height_ / 10, side, side};
  SDL_RenderCopy(renderer_, icon_, nullptr, &iconRect);
  int textW = 0;
  int textH = 0;
  SDL_QueryTexture(label_, nullptr, nullptr, &textW, &textH);
  const SDL_Rect textRect{(width_ - textW) / 2, iconRect.y + side + textH / 2, textW, textH};
  SDL_RenderCopy(renderer_, label_, nullptr, &textRect);
  SDL_RenderPresent(renderer_);
}

std::string Probe::state() const {
  int cssWidth = 0;
  int cssHeight = 0;
  SDL_GetWindowSize(window_, &cssWidth, &cssHeight);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  // Sorts a copy, because frame() relies on the order of arrival to drop the oldest. With an even
  // count the median is the upper middle value: 16, 16, 17, 33 gives 17.
  std::vector<double> times = frameTimes_;
  std::sort(times.begin(), times.end());
  return nlohmann::json{
      {"screen", {{"width", width_}, {"height", height_}, {"cssWidth", cssWidth}, {"cssHeight", cssHeight}}},
      {"renderer", info.name},
      {"frames", frames_},
      {"medianFrameMs", times.empty() ? 0.0 : times[times.size() / 2]},
      {"events", events_},
      {"fingersDown", fingers_.size()},
      {"maxFingers", maxFingers_},
      {"pinch", {{"start", pinchStart_}, {"end", pinchEnd_}}},
      {"marks", store_.marks().size()},
      {"restoredMarks", store_.restoredMarks()},
      {"taps", store_.taps()},
      {"storeError", store_.error()},
      {"libraries", libraries_},
  }
      .dump();
}

// Encodes the pixel buffer as the last draw() left it, so the JPEG shows background and marks but
// not the icon or label, which exist only in the renderer's output.
void Probe::downloadFrame() {
  // The picture is ARGB in native (little-endian) order: B, G, R, A in memory.
  tjhandle encoder = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int status = tjCompress2(encoder, reinterpret_cast<const unsigned char*>(pixels_.data()), width_, width_ * 4,
                                 height_, TJPF_BGRA, &jpeg, &size, TJSAMP_420, 90, 0);
  if (status == 0) {
    const char* path = "/tmp/probe-frame.jpg";
    // The unnamed stream is closed at the end of this statement, so the file is written out before
    // its path is handed on.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg), static_cast<std::streamsize>(size));
    tintwhirl_download(path, "probe-frame.jpg", "image/jpeg");
  }
  tjFree(jpeg);
  tjDestroy(encoder);
}
