/*
 * Checks CurlReachability against small local servers: which status an answer leads to, when the
 * finished handler runs and on which thread. Game time moves only when a test steps its World, so
 * a check is started first and the world stepped until the handler has run. Headless runs are held
 * to a fixed game time for the answer, while the windowed ones also let real time pass for the
 * request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "platform/reachability/CurlReachability.hpp"
#include "tests/platform/reachability/ProbeServer.hpp"

namespace tw {
namespace {

using test::ProbeServer;

struct Check {
  int status = -1;
  int calls = 0;
  double at = -1.0;  // game time of the answer
};

Check runHeadlessCheck(const std::string& url, double timeout = 2.0) {
  World world;
  CurlReachability r(world, {url, timeout, true});
  Check c;
  r.setCheckFinishedHandler([&] {
    c.status = r.status();
    ++c.calls;
    c.at = world.time().unscaledTime;
  });
  r.selectProbe204();
  r.startCheck();
  EXPECT_EQ(r.status(), Reachability::kPending);
  // Sixty steps make one game second, twice the half second after which the answer is due, so a
  // repeated call would show in the count as well.
  for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
  return c;
}

TEST(Reachability, HeadlessStatusFollowsTheAnswerHalfASecondAfterTheRequest) {
  ProbeServer noContent(ProbeServer::Mode::NoContent);
  ProbeServer garden(ProbeServer::Mode::OkWithBody);
  ProbeServer refused;
  // The address is read while the server runs and used after it has stopped, so the request finds
  // nobody listening.
  const std::string refusedUrl = refused.url();
  refused.stop();
  ProbeServer silent(ProbeServer::Mode::Silent);

  struct Case {
    const char* name;
    std::string url;
    int status;
  } cases[] = {
      {"empty 204", noContent.url(), Reachability::kConnected},
      {"200 with a body", garden.url(), Reachability::kWalledGarden},
      {"not listening", refusedUrl, Reachability::kNoConnection},
      {"never answers", silent.url(), Reachability::kNoConnection},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const Check c = runHeadlessCheck(k.url, 0.3);
    EXPECT_EQ(c.status, k.status);
    EXPECT_EQ(c.calls, 1);
    // One frame of slack plus a little for rounding: about 0.4832 to 0.5168 passes.
    EXPECT_NEAR(c.at, 0.5, 1.0 / 60.0 + 1e-4);
  }
  EXPECT_EQ(noContent.requests(), 1);
  EXPECT_EQ(garden.requests(), 1);
}

TEST(Reachability, HeadlessWithoutAUrlSendsNothingAndReportsNoConnection) {
  ProbeServer server;
  const Check c = runHeadlessCheck("");
  EXPECT_EQ(c.status, Reachability::kNoConnection);
  EXPECT_EQ(c.calls, 1);
  EXPECT_EQ(server.requests(), 0);
}

TEST(Reachability, WithoutLibcurlEveryCheckReportsNoConnectionAndTheLogSaysWhyOnce) {
  ProbeServer server;
  LogCapture log;
  World world;
  CurlReachability r(world, {server.url(), 1.0, true}, {"libtw-no-such-curl.so.4"});
  int calls = 0;
  r.setCheckFinishedHandler([&] { ++calls; });
  r.startCheck();
  // Both checks start before any step, yet each must bring its own handler call.
  r.startCheck();
  for (int i = 0; i < 60; ++i) world.step(1.0f / 60.0f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(r.status(), Reachability::kNoConnection);
  EXPECT_EQ(server.requests(), 0);
  EXPECT_EQ(log.count("libcurl cannot be used (libtw-no-such-curl.so.4: cannot open shared object file"), 1);
}

TEST(Reachability, InAWindowTheAnswerArrivesOnAFrameOfTheMainThread) {
  ProbeServer server;
  World world;
  CurlReachability r(world, {server.url(), 2.0, false});
  const auto mainThread = std::this_thread::get_id();
  int calls = 0;
  bool onMain = false;
  r.setCheckFinishedHandler([&] {
    ++calls;
    onMain = std::this_thread::get_id() == mainThread;
  });
  r.startCheck();
  // The request needs real time, hence the short sleeps; the 5 s limit ends the loop when no
  // answer comes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (calls == 0 && std::chrono::steady_clock::now() < until) {
    world.step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onMain);
  EXPECT_EQ(r.status(), Reachability::kConnected);
}

TEST(Reachability, EndingWhileAProbeHangsDoesNotWaitForItsTimeOut) {
  ProbeServer silent(ProbeServer::Mode::Silent);
  const auto t0 = std::chrono::steady_clock::now();
  {
    World world;
    CurlReachability r(world, {silent.url(), 30.0, false});
    r.startCheck();
    world.step(1.0f / 60.0f);
    // The pause lets the request get under way, so that leaving the block destroys the checker
    // while the probe hangs. The 5 s allowed below is far less than the probe's own 30 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
}

}  // namespace
}  // namespace tw
