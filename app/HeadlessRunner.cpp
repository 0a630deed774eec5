/*
 * Runs a session from preparation to exit status with no window, stepping the world by a fixed
 * time. A status from prepare() or start() ends the run before the first frame.
 */
#include "app/HeadlessRunner.hpp"

#include <cmath>

#include "app/RunSession.hpp"

namespace tw {

namespace {

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

void runFrames(World& world, const RunOptions& options, std::vector<std::unique_ptr<RunDriver>>& drivers) {
  // Frame n starts at n/60 s; the run ends once the asked time has passed.
  const std::int64_t frames = options.seconds ? static_cast<std::int64_t>(std::llround(*options.seconds * 60.0))
                                              : std::int64_t{60} * 60 * 60 * 24;
  // A run of 1.5 s has 90 frames, n from 0 to 89; with no time given the limit is 24 hours of game
  // time.
  for (std::int64_t n = 0; n < frames; ++n) {
    // Multiplied afresh from n, so rounding errors do not add up over a long run.
    const double elapsed = static_cast<double>(n) * kFrame;
    bool quit = false;
    // The call stands left of the ||, so that every driver gets its turn even after one has asked
    // to quit.
    for (auto& d : drivers) quit = d->beforeFrame(world, elapsed) || quit;
    if (quit) break;
    world.step(static_cast<float>(kFrame));
    for (auto& d : drivers) d->afterFrame(world, elapsed + kFrame);
    if (world.application().quitRequested) break;
  }
}

int runHeadless(const RunOptions& options) {
  RunSession session;
  if (auto status = session.prepare(options)) return *status;
  if (auto status = session.start(options)) return *status;
  runFrames(session.world(), options, session.drivers());
  return session.finish(options);
}

}  // namespace tw
