#include "app/RunOptions.hpp"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <regex>

namespace tw {

std::filesystem::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "tintwhirl";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/tintwhirl";
  return std::filesystem::current_path() / "tintwhirl-data";
}

namespace {

bool parseResolution(const std::string& s, int& w, int& h) {
  static const std::regex re(R"((\d{1,5})x(\d{1,5}))");
  std::smatch m;
  if (!std::regex_match(s, m, re)) return false;
  w = std::stoi(m[1]);
  h = std::stoi(m[2]);
  return w >= 16 && h >= 16 && w <= 16384 && h <= 16384;
}

bool parseScreenshot(const std::string& s, Screenshot& out) {
  const auto colon = s.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= s.size()) return false;
  try {
    std::size_t used = 0;
    const double t = std::stod(s.substr(0, colon), &used);
    if (used != colon || !(t >= 0.0) || t > 1e7) return false;
    out.time = t;
  } catch (const std::exception&) {
    return false;
  }
  out.file = s.substr(colon + 1);
  return true;
}

}  // namespace

std::optional<int> parseRunOptions(int argc, char** argv, RunOptions& out) {
  CLI::App app{"tintwhirl: a coloring book and a marble level game"};
  app.set_help_flag("-h,--help", "Show this help and exit");
  std::string resolution, now, dataDir, script, dump, assets;
  std::vector<std::string> shots;
  double seconds = -1;
  long long seed = 0;
  app.add_flag("--headless", out.headless, "Run without a window: fixed 1/60 s frames, as fast as possible");
  app.add_option("--scene", out.scene, "Scene name under assets/scenes, or a scene file")->capture_default_str();
  app.add_option("--data-dir", dataDir, "Directory of the persisted store, the log and saved pictures");
  app.add_option("--resolution", resolution, "Screen size WxH in pixels (default 1080x1920 headless)");
  app.add_option("--seed", seed, "Seed of the random source")->check(CLI::Range(0LL, 4294967295LL));
  app.add_option("--seconds", seconds, "Stop after this much game time")->check(CLI::Range(0.0, 1e7));
  app.add_option("--now", now, "Local date and time at start, YYYY-MM-DDTHH:MM:SS");
  app.add_option("--script", script, "JSON file of timed input events (see README)");
  app.add_flag("--autoplay", out.autoplay, "Let the built-in autopilot play the level game");
  app.add_option("--autoplay-levels", out.autoplayLevels, "With --autoplay: stop after this many completed levels")
      ->check(CLI::Range(0, 100000));
  app.add_option("--screenshot", shots, "T:FILE - write the frame at game time T as PNG (repeatable)");
  app.add_option("--dump-state", dump, "Write the store and the object tree as JSON at exit");
  app.add_option("--assets", assets, "Assets directory (default: the built-in content)");
  app.add_option("--probe-url", out.probeUrl, "URL of the connectivity probe (headless: none is asked without it)");
  app.add_option("--probe-timeout", out.probeTimeout, "Seconds before the connectivity probe gives up")
      ->check(CLI::Range(0.05, 600.0));

  CLI::App* prefs = app.add_subcommand("prefs", "Read and edit the persisted store of a data directory");
  std::string prefsDir;
  prefs->add_option("--data-dir", prefsDir, "Data directory");
  prefs->add_option("command", out.prefsArgs, "list | get KEY | set KEY int|float|string VALUE | delete KEY")
      ->expected(1, 4);
  prefs->allow_extras(false);

  std::string analyticsDir, notificationsDir;
  CLI::App* analytics = app.add_subcommand("analytics", "Print the analytics events of a data directory, oldest first");
  analytics->add_option("--data-dir", analyticsDir, "Data directory");
  CLI::App* notifications = app.add_subcommand("notifications", "Print the pending notifications of a data directory");
  notifications->add_option("--data-dir", notificationsDir, "Data directory");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string msg = e.what();
    if (const auto nl = msg.find('\n'); nl != std::string::npos) msg = msg.substr(0, nl);
    std::cerr << "tintwhirl: " << msg << "\n";
    return 2;
  }
  auto bad = [](const std::string& m) {
    std::cerr << "tintwhirl: " << m << "\n";
    return std::optional<int>(2);
  };
  if (prefs->parsed()) {
    out.prefsTool = true;
    out.dataDir = prefsDir.empty() ? defaultDataDir() : std::filesystem::path(prefsDir);
    return std::nullopt;
  }
  if (analytics->parsed() || notifications->parsed()) {
    out.analyticsTool = analytics->parsed();
    out.notificationsTool = notifications->parsed();
    const std::string& d = analytics->parsed() ? analyticsDir : notificationsDir;
    out.dataDir = d.empty() ? defaultDataDir() : std::filesystem::path(d);
    return std::nullopt;
  }
  out.dataDir = dataDir.empty() ? defaultDataDir() : std::filesystem::path(dataDir);
  if (!resolution.empty()) {
    if (!parseResolution(resolution, out.width, out.height))
      return bad("--resolution: expected WxH with both between 16 and 16384, got '" + resolution + "'");
    out.resolutionGiven = true;
  }
  if (seconds >= 0) out.seconds = seconds;
  out.seed = static_cast<std::uint32_t>(seed);
  if (!now.empty()) {
    LocalDateTime t;
    if (!LocalDateTime::parse(now, t))
      return bad("--now: expected a date and time YYYY-MM-DDTHH:MM:SS, got '" + now + "'");
    out.now = t;
  }
  if (!script.empty()) {
    out.script = script;
    if (!std::filesystem::is_regular_file(out.script)) return bad("--script: no such file '" + script + "'");
  }
  for (const auto& s : shots) {
    Screenshot shot;
    if (!parseScreenshot(s, shot))
      return bad("--screenshot: expected T:FILE with T seconds of game time, got '" + s + "'");
    out.screenshots.push_back(shot);
  }
  out.dumpState = dump;
  out.assetsDir = assets.empty() ? std::filesystem::path(TW_ASSETS_DIR) : std::filesystem::path(assets);
  if (!std::filesystem::is_directory(out.assetsDir))
    return bad("--assets: no such directory '" + out.assetsDir.string() + "'");
  return std::nullopt;
}

}  // namespace tw
