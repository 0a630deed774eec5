/*
 * Runs a session on the page's animation frames and answers the page's hooks. runBrowser() puts a
 * BrowserRun in the global run, starts it and gives its frame() to emscripten's main loop; if the
 * start fails, run is cleared again. A frame that is not skipped measures the canvas, feeds the
 * fingers, steps the world between the drivers' calls, presents the picture and lets the page keep
 * its data. The exported functions read the same run and return JSON text.
 */
#include "app/browser/BrowserRunner.hpp"

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RunSession.hpp"
#include "app/ScreenRect.hpp"
#include "app/StateDump.hpp"
#include "app/browser/BrowserInput.hpp"
#include "app/browser/BrowserScreen.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/browser/BrowserPage.hpp"
#include "engine/render/RenderModule.hpp"

namespace tw {

namespace {

// The frames' costs since tintwhirl.frameTimes() last read them (the benchmarks do).
struct FrameTimes {
  static constexpr std::size_t kKept = 3600;  // a minute's worth, when no one reads them
  std::vector<double> work;                   // ms from the frame's start to its picture on the canvas
  std::vector<double> interval;               // ms between the starts of frames
  void add(std::vector<double>& v, double ms) {
    // Dropping 1800 values at once, rather than one per frame, means the rest are shifted once in
    // 1800 calls.
    if (v.size() == kKept) v.erase(v.begin(), v.begin() + kKept / 2);  // the older half goes
    v.push_back(ms);
  }
};

class BrowserRun {
 public:
  explicit BrowserRun(RunOptions options) : options_(std::move(options)) {}

  std::optional<int> start() {
    // Measured first, because prepare() and start() are given the screen's size in the options.
    screen_.measure();
    options_.width = screen_.width();
    options_.height = screen_.height();
    if (auto status = session_.prepare(options_)) return status;
    if (auto status = session_.start(options_, [this](World& w) {
          render_ = w.module<RenderModule>();
          if (render_) render_->setContinuous(true);  // the page shows every frame
          if (const std::string why = w.addModule<AudioMixer>().open(); !why.empty())
            Debug::LogWarning("Audio: no sound output (" + why + ")");
        }))
      return status;
    input_ = std::make_unique<BrowserInput>(session_.world(), screen_);
    Debug::Log("Page: " + std::to_string(screen_.width()) + "x" + std::to_string(screen_.height()));
    return std::nullopt;
  }

  void frame();
  [[nodiscard]] World& world() { return session_.world(); }
  [[nodiscard]] const BrowserScreen& screen() const { return screen_; }
  [[nodiscard]] FrameTimes& times() { return times_; }

 private:
  RunOptions options_;
  RunSession session_;
  BrowserScreen screen_;
  // Declared after session_ and screen_, so it is destroyed first, while the world and screen it
  // refers to still exist.
  std::unique_ptr<BrowserInput> input_;
  RenderModule* render_ = nullptr;
  double startMs_ = 0;
  double lastMs_ = 0;
  FrameTimes times_;
};

void BrowserRun::frame() {
  World& world = session_.world();
  const double nowMs = emscripten_get_now();
  const int rate = world.application().targetFrameRate > 0 ? world.application().targetFrameRate : 60;
  const bool first = lastMs_ == 0;
  // A display faster than the app's rate (120 Hz) gets a new picture every other time it asks.
  if (!first && nowMs - lastMs_ < 750.0 / rate) return;
  if (first) startMs_ = nowMs;
  const double dt = first ? 1.0 / rate : (nowMs - lastMs_) / 1000.0;
  if (!first) times_.add(times_.interval, nowMs - lastMs_);
  lastMs_ = nowMs;
  // Done before the step so that the frame can be drawn at the new size; present() drops a picture
  // of another size.
  if (screen_.measure()) {
    world.screen().width = screen_.width();
    world.screen().height = screen_.height();
  }
  input_->feed();
  const double elapsed = (nowMs - startMs_) / 1000.0;
  for (auto& d : session_.drivers()) d->beforeFrame(world, elapsed);
  world.step(static_cast<float>(dt));
  for (auto& d : session_.drivers()) d->afterFrame(world, elapsed + dt);
  if (render_) screen_.present(render_->screen());
  if (first) tintwhirl_first_frame();
  tintwhirl_keep_data();
  times_.add(times_.work, emscripten_get_now() - nowMs);
}

// The run lives as long as the page: emscripten's main loop never returns to main().
std::unique_ptr<BrowserRun> run;
// Owns the text last handed to the page, which must copy it before calling another hook.
std::string hookText;

const char* keep(std::string text) {
  hookText = std::move(text);
  return hookText.c_str();
}

}  // namespace

int runBrowser(const RunOptions& options) {
  run = std::make_unique<BrowserRun>(options);
  if (auto status = run->start()) {
    run.reset();
    return *status;
  }
  // A rate of 0 follows the browser's animation frames; the second 0 makes the call return instead
  // of holding the stack.
  emscripten_set_main_loop([] { run->frame(); }, 0, 0);
  return 0;
}

}  // namespace tw

// The page's hooks (web/runtime/pre.js: window.tintwhirl).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tintwhirl_state() {
  return tw::keep(tw::run ? tw::stateDumpJson(tw::run->world()) : "{}");
}

EMSCRIPTEN_KEEPALIVE const char* tintwhirl_screen_rect(const char* name) {
  if (!tw::run || !name) return "null";
  const auto rect = tw::screenRectOf(tw::run->world(), name);
  if (!rect) return "null";
  const tw::Rect css = tw::run->screen().toCss(*rect);
  return tw::keep(nlohmann::json{{"x", css.x}, {"y", css.y}, {"width", css.width}, {"height", css.height}}.dump());
}

EMSCRIPTEN_KEEPALIVE const char* tintwhirl_frame_times() {
  if (!tw::run) return "null";
  tw::FrameTimes& t = tw::run->times();
  const char* text = tw::keep(nlohmann::json{{"work", t.work}, {"interval", t.interval}}.dump());
  // Cleared after the JSON is built, so no sample is reported twice.
  t = {};
  return text;
}
}
