/*
 * Reads the command line into RunOptions, or picks the tool whose subcommand was given. CLI11
 * first fills plain texts in RawRunOptions, then resolveRunOptions checks and converts them, since
 * defaults such as the resolution depend on other options. A returned number is the exit code to
 * stop with; nullopt means go on, with a tool if one was chosen.
 */
#include "app/RunOptions.hpp"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <regex>

#include "app/CliTool.hpp"
#include "app/DataDirOption.hpp"
#include "app/PathCheck.hpp"

namespace tw {

namespace {

bool parseResolution(const std::string& s, int& w, int& h) {
  // At most five digits a side, so stoi below cannot overflow: the largest value is 99999.
  static const std::regex re(R"((\d{1,5})x(\d{1,5}))");
  std::smatch m;
  if (!std::regex_match(s, m, re)) return false;
  w = std::stoi(m[1]);
  h = std::stoi(m[2]);
  // w and h are already overwritten here, so a refused "8x8" leaves 8 and 8 behind; use them only
  // after true.
  return w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

// The whole text must be a finite number: "abc", "nan", "inf" and "5s" are refused.
bool parseSeconds(const std::string& s, double& out) {
  // strtod would convert nothing and leave end at the start, which in an empty text is also its
  // end, so the test below would pass.
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // ERANGE catches a number too large for a double, such as "1e999"; out is written only once each
  // test has passed.
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseScreenshot(const std::string& s, Screenshot& out) {
  // The first colon splits, so a file name may hold more of them: "2.5:C:/a.png" gives 2.5 and
  // "C:/a.png". Both sides must be non-empty.
  const auto colon = s.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= s.size()) return false;
  try {
    std::size_t used = 0;
    const double t = std::stod(s.substr(0, colon), &used);
    // used must reach the colon: in "1s:a.png" stod stops after 1 character while the colon is at
    // 2, so it is refused. Writing !(t >= 0.0) instead of t < 0.0 refuses NaN too.
    if (used != colon || !(t >= 0.0) || t > 1e7) return false;
    out.time = t;
  } catch (const std::exception&) {
    // stod throws when there is no number at all or when it is out of range.
    return false;
  }
  out.file = s.substr(colon + 1);
  return true;
}

// What the run's options are given as, before they are checked and converted.
struct RawRunOptions {
  DataDirOption dataDir;
  std::string resolution, now, picturesDir, script, dump, assets;
  std::vector<std::string> shots;
  std::string seconds;
  // Wider than the 32-bit seed, so that -1 or 4294967296 reaches the range check unchanged and is
  // refused there instead of wrapping.
  long long seed = 0;
};

// CLI11 keeps references to the fields bound here and fills them during the parse, so out and raw
// must both outlive it.
void defineRunOptions(CLI::App& app, RunOptions& out, RawRunOptions& raw) {
  const std::string resolutionHelp =
      fmt::format("Screen size WxH in pixels (default {}x{} headless, {}x{} in a window)", kHeadlessResolution.width,
                  kHeadlessResolution.height, kWindowResolution.width, kWindowResolution.height);
  app.add_flag("--headless", out.headless, "Run without a window: fixed 1/60 s frames, as fast as possible");
  app.add_option("--scene", out.scene, "Scene name under assets/scenes, or a scene file")->capture_default_str();
  raw.dataDir.addTo(app);
  app.add_option("--pictures-dir", raw.picturesDir, "Directory of the gallery's albums (default DIR/Pictures)");
  app.add_option("--resolution", raw.resolution, resolutionHelp);
  app.add_option("--seed", raw.seed, "Seed of the random source")->check(CLI::Range(0LL, 4294967295LL));
  app.add_option("--seconds", raw.seconds, "Stop after this much game time (0 to 10000000 seconds)");
  app.add_option("--now", raw.now, "Local date and time at start, YYYY-MM-DDTHH:MM:SS");
  app.add_option("--script", raw.script, "JSON file of timed input events (see README)");
  app.add_flag("--autoplay", out.autoplay, "Let the built-in autopilot play the level game");
  app.add_option("--autoplay-levels", out.autoplayLevels, "With --autoplay: stop after this many completed levels")
      ->check(CLI::Range(0, 100000));
  app.add_option("--screenshot", raw.shots, "T:FILE - write the frame at game time T as PNG (repeatable)");
  app.add_option("--dump-state", raw.dump, "Write the store and the object tree as JSON at exit");
  app.add_option("--assets", raw.assets, "Assets directory (default: the built-in content)");
  app.add_option("--draw-threads", out.drawThreads,
                 "Threads that fill the drawn pictures (default: one a core; 1: the main thread alone)")
      ->check(CLI::Range(1, 256));
  app.add_option("--probe-url", out.probeUrl, "URL of the connectivity probe (headless: none is asked without it)");
  app.add_option("--probe-timeout", out.probeTimeout, "Seconds before the connectivity probe gives up")
      ->check(CLI::Range(0.05, 600.0));
  // A value given twice takes the last one, so a wrapper's defaults can be overridden after them.
  for (CLI::Option* o : app.get_options())
    if (o->get_expected_max() == 1 && o->get_type_size() > 0) o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// Checks and converts what was given; the one-line error for the first bad value.
std::optional<std::string> resolveRunOptions(const RawRunOptions& raw, RunOptions& out) {
  out.paths = AppPaths::resolve(raw.dataDir.dir(), raw.picturesDir, raw.assets);
  // Chosen only after the parse, because --headless may come after other options.
  const Resolution fallback = out.headless ? kHeadlessResolution : kWindowResolution;
  out.width = fallback.width;
  out.height = fallback.height;
  if (!raw.resolution.empty() && !parseResolution(raw.resolution, out.width, out.height))
    return "--resolution: expected WxH with both between 16 and 16384, got '" + raw.resolution + "'";
  // An option that was not given leaves its text empty, and out.seconds then keeps its initial
  // value.
  if (!raw.seconds.empty()) {
    double seconds = 0;
    if (!parseSeconds(raw.seconds, seconds))
      return "--seconds: expected a number of seconds, got '" + raw.seconds + "'";
    if (seconds < 0 || seconds > 1e7) return "--seconds: expected 0 to 10000000 seconds, got '" + raw.seconds + "'";
    out.seconds = seconds;
  }
  // Loses nothing, as the range check on --seed stops at 4294967295, the largest 32-bit value.
  out.seed = static_cast<std::uint32_t>(raw.seed);
  if (!raw.now.empty()) {
    LocalDateTime t;
    if (!LocalDateTime::parse(raw.now, t)) {
      static const std::regex shape(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})");
      // Tells two mistakes apart: digits in the right places that still failed to parse name no
      // real time, while any other text gets the expected format.
      if (std::regex_match(raw.now, shape)) return "--now: no such date and time '" + raw.now + "'";
      return "--now: expected a date and time YYYY-MM-DDTHH:MM:SS, got '" + raw.now + "'";
    }
    out.now = t;
  }
  if (!raw.script.empty()) {
    out.script = raw.script;
    // Checked here so that a missing script is a usage error before the run starts.
    if (auto error = checkPath("--script", out.script, PathKind::File)) return error;
  }
  for (const auto& s : raw.shots) {
    Screenshot shot;
    if (!parseScreenshot(s, shot)) return "--screenshot: expected T:FILE with T seconds of game time, got '" + s + "'";
    // Kept in command line order, not sorted by time. An error on a later value leaves the earlier
    // ones in out, so out is not usable after an error.
    out.screenshots.push_back(shot);
  }
  out.dumpState = raw.dump;
  return std::nullopt;
}

}  // namespace

std::optional<int> parseRunOptions(int argc, char** argv, RunOptions& out,
                                   const std::vector<std::unique_ptr<CliTool>>& tools, CliTool** chosen) {
  CLI::App app{"tintwhirl: a coloring book and a marble level game"};
  app.set_help_flag("-h,--help", "Show this help and exit");
  RawRunOptions raw;
  defineRunOptions(app, out, raw);
  // The App pointers belong to app and are valid only inside this function; the tools stay owned
  // by the caller.
  std::vector<std::pair<CLI::App*, CliTool*>> commands;
  for (const auto& tool : tools) {
    CLI::App* command = app.add_subcommand(tool->name(), tool->description());
    // Each tool adds its own options to its subcommand, which has to happen before app.parse.
    tool->define(*command);
    commands.emplace_back(command, tool.get());
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it must be caught first; otherwise asking for help
    // would print an error and return 2.
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string msg = e.what();
    // Keeps the error to one line by cutting the message at its first line break.
    if (const auto nl = msg.find('\n'); nl != std::string::npos) msg = msg.substr(0, nl);
    std::cerr << "tintwhirl: " << msg << "\n";
    return 2;
  }
  // A named tool returns before resolveRunOptions, so the run's own options are not converted or
  // checked further for it.
  for (const auto& [command, tool] : commands)
    if (command->parsed()) {
      if (chosen) *chosen = tool;
      return std::nullopt;
    }
  if (auto error = resolveRunOptions(raw, out)) {
    std::cerr << "tintwhirl: " << *error << "\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace tw
