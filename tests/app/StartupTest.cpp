// What the executable loads: SDL and libcurl bring dozens of libraries each, so only a run that
// draws, plays or asks the network opens them.
#include <gtest/gtest.h>

#include "tests/support/RunApp.hpp"

namespace tw::test {
namespace {

// Every shared library the run loaded, at start-up or later, as the dynamic loader tells it
// ("file=libSDL2-2.0.so.0 [0];  dynamically loaded by ...").
std::string loaderReport(const std::string& args) { return runApp(args, "LD_DEBUG=files ").output; }

bool loaded(const std::string& report, const std::string& soname) {
  return report.find("file=" + soname) != std::string::npos;
}

TEST(Startup, OnlyARunThatDrawsOpensSdlAndNoneOpensLibcurlUnasked) {
  TempDir dir;
  const std::string level = "--headless --scene levels --seconds 1 --data-dir " + dir.str();
  const struct {
    std::string args;
    bool sdl;
  } cases[] = {
      {"--help", false},
      {"prefs --data-dir " + dir.str() + " list", false},
      {level, false},
      {level + " --screenshot 0.5:" + (dir / "level.png").string(), true},
  };
  for (const auto& c : cases) {
    const std::string report = loaderReport(c.args);
    EXPECT_NE(report.find("file=libstdc++"), std::string::npos) << "no loader report for " << c.args;
    EXPECT_EQ(loaded(report, "libSDL2"), c.sdl) << c.args;
    EXPECT_FALSE(loaded(report, "libcurl")) << c.args;
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "level.png"));
}

}  // namespace
}  // namespace tw::test
