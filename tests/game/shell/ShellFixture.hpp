#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameStatics.hpp"
#include "game/shell/KOR_MainSDK.hpp"
#include "game/shell/RewardedSkip.hpp"
#include "game/shell/ZU_SceneManager.hpp"
#include "platform/ads/SimulatedAdNetwork.hpp"
#include "platform/analytics/GameAnalytics.hpp"
#include "platform/notifications/LocalNotifications.hpp"
#include "platform/reachability/ProbeReachability.hpp"
#include "tests/support/ShellServices.hpp"

namespace tw::test {

// A checker whose answers the test gives: each started check waits until `answer` is called.
class ScriptedReachability final : public ProbeReachability {
 public:
  void startCheck() override {
    ++started;
    beginCheck();
    ++waiting;
  }
  // Ends one waiting check with this status (as the checker would, on the main thread).
  void answer(int status) {
    if (waiting > 0) --waiting;
    finishCheck(status);
  }
  int started = 0;
  int waiting = 0;
};

struct ShellOptions {
  AdsConfig ads;
  int adTimerStart = 40;  // a large value keeps the pacing out of a test
  bool withAdService = true;
  LocalDateTime now{2026, 5, 3, 15, 30, 0};
};

// The shell as the level scene holds it: the scene manager, the ad service and the panels they
// show and hide, over the simulated network (without its overlay), in-memory analytics and
// notifications and a scripted connectivity checker. Times are game seconds after the first frame.
class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override { resetGameStatics(); }
  void TearDown() override {
    if (errorsExpected) return;
    for (const std::string& e : log.texts(LogLevel::Error)) ADD_FAILURE() << "logged error: " << e;
  }

  void build(ShellOptions o = {}) {
    world.setClock(Clock(o.now));
    installShellServices(world);
    auto ads = std::make_unique<SimulatedAdNetwork>(world, o.ads, SimulatedAdNetwork::Options{true, false});
    network = ads.get();
    installAds(world, std::move(ads));
    auto r = std::make_unique<ScriptedReachability>();
    reach = r.get();
    installReachability(world, std::move(r));

    GameObject* canvas = world.CreateGameObject("Canvas");
    breakPanel = panel("LittleBreakPanel", canvas, false);
    networkDialog = panel("NetworkDialog", canvas, false);
    checkButton = panel("NetworkCheckButton", networkDialog, true);
    checkButton->AddComponent<Button>();
    checkLabel = panel("Label", checkButton, true)->AddComponent<Text>();
    checkLabel->text = "Check";
    skipButton = panel("SkipButton", canvas, true);
    GameObject* timer = panel("AdTimer", canvas, true);
    adTimerText = panel("AdTimerText", timer, true)->AddComponent<Text>();
    settingDialog = panel("SettingDialog", canvas, false);
    drawing = panel("Drawing", canvas, true);
    color = panel("Color", canvas, true);
    skipPopUp = panel("SkipPopUp", canvas, false);

    GameObject* shell = world.CreateGameObject("Shell");
    GameObject* smObj = panel("SceneManager", shell, true);
    sm = smObj->AddComponent<ZU_SceneManager>();
    sm->m_AdTimer_START = o.adTimerStart;
    sm->m_LittleBreakGm = breakPanel;
    sm->m_NetworkDialogGM = networkDialog;
    sm->NWChkButtonGm = checkButton;
    sm->m_SkipAdGM = skipButton;
    sm->m_AdTimerText = adTimerText;
    sm->m_SettingDialog = settingDialog;
    sm->m_Drawing_GM = drawing;
    sm->m_Color_GM = color;
    sm->m_SkipPopUpDialog = skipPopUp;
    if (o.withAdService) {
      sdk = panel("AdService", shell, true)->AddComponent<KOR_MainSDK>();
      sdk->m_SceneManager = sm;
      sm->kOR_MainSDK = sdk;
    }
  }

  GameObject* panel(const std::string& name, GameObject* parent, bool active) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->SetParent(parent->transform());
    go->SetActive(active);
    return go;
  }

  // Runs frames of 1/60 s until `t` seconds of game time, calling `each` after every frame.
  void runUntil(double t, const std::function<void()>& each = {}) {
    while (world.time().time < t - 1e-6) {
      world.step(1.0f / 60.0f);
      if (each) each();
    }
  }
  [[nodiscard]] double now() const { return world.time().time; }

  [[nodiscard]] std::vector<AnalyticsEvent> adEvents(const std::string& type = "") const {
    std::vector<AnalyticsEvent> out;
    for (auto& e : analyticsOf(const_cast<World&>(world)).events())
      if (e.kind == "ad" && (type.empty() || e.fields[1] == type)) out.push_back(e);
    return out;
  }
  [[nodiscard]] std::vector<AnalyticsEvent> progressionEvents() const {
    std::vector<AnalyticsEvent> out;
    for (auto& e : analyticsOf(const_cast<World&>(world)).events())
      if (e.kind == "progression") out.push_back(e);
    return out;
  }

  LogCapture log;
  World world;
  bool errorsExpected = false;
  SimulatedAdNetwork* network = nullptr;
  ScriptedReachability* reach = nullptr;
  ZU_SceneManager* sm = nullptr;
  KOR_MainSDK* sdk = nullptr;
  GameObject* breakPanel = nullptr;
  GameObject* networkDialog = nullptr;
  GameObject* checkButton = nullptr;
  Text* checkLabel = nullptr;
  GameObject* skipButton = nullptr;
  Text* adTimerText = nullptr;
  GameObject* settingDialog = nullptr;
  GameObject* drawing = nullptr;
  GameObject* color = nullptr;
  GameObject* skipPopUp = nullptr;
};

inline AdsConfig adsFromJson(const std::string& text) { return AdsConfig::parse(text); }

}  // namespace tw::test
