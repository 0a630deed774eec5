// One shell across scene loads: screens that each carry a copy of the shell, loaded in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/content/AssetStore.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "game/AllComponents.hpp"
#include "game/GameStatics.hpp"
#include "game/shell/AppShell.hpp"
#include "game/shell/ZU_SceneManager.hpp"
#include "tests/support/ShellServices.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

class AppShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameStatics();
    registerAllComponents();
    std::filesystem::create_directories(dir.path() / "templates");
    std::filesystem::create_directories(dir.path() / "scenes");
    write("templates/shell.json", R"({"object": {"name": "Shell", "components": [{"type": "AppShell"}], "children": [
      {"name": "SceneManager", "components": [{"type": "ZU_SceneManager", "kOR_MainSDK": "Shell/AdService",
                                               "m_SettingDialog": "Shell/Panels/SettingDialog"}]},
      {"name": "AdService", "components": [{"type": "KOR_MainSDK", "m_SceneManager": "Shell/SceneManager"}]},
      {"name": "Panels", "children": [{"name": "SettingDialog", "active": false}]}]}})");
    // A screen with a skip button that the shell hides and a settings button that calls it.
    write("scenes/play.json", R"({"objects": [
      {"name": "Screen", "children": [
        {"name": "SkipButton"},
        {"name": "SettingButton", "components": [{"type": "Button", "onClick": [
          {"target": "Shell/SceneManager", "component": "ZU_SceneManager", "method": "showSettingDialog"}]}]}]},
      {"name": "Shell", "use": "templates/shell", "children": [
        {"name": "SceneManager", "components": [{"type": "ZU_SceneManager", "m_SkipAdGM": "Screen/SkipButton"}]}]}
    ]})");
    write("scenes/menu.json", R"({"objects": [{"name": "Shell", "use": "templates/shell"}]})");
    world.addModule<AssetStore>(world, dir.path());
    test::installShellServices(world);
  }
  void TearDown() override { resetGameStatics(); }

  void write(const std::string& rel, const std::string& text) const { std::ofstream(dir.path() / rel) << text; }
  void load(const std::string& scene) {
    loadScene(world, dir.path() / "scenes" / (scene + ".json"));
    for (int i = 0; i < 3; ++i) world.step(1.0f / 60.0f);
  }
  [[nodiscard]] std::vector<ZU_SceneManager*> sceneManagers() const {
    return world.FindObjectsOfType<ZU_SceneManager>(true);
  }
  [[nodiscard]] int sdkStarts() {
    const auto& trace = dynamic_cast<SimulatedAdNetwork&>(adsOf(world)).trace();
    return static_cast<int>(std::count(trace.begin(), trace.end(), "initializeSdk"));
  }

  test::TempDir dir{"tw-shell-"};
  World world;
};

TEST_F(AppShellTest, TheFirstShellStaysAndTakesEachScreensWiringAndReferences) {
  load("play");
  ASSERT_EQ(sceneManagers().size(), 1u);
  ZU_SceneManager* kept = sceneManagers().front();
  EXPECT_EQ(AppShell::first()->gameObject(), kept->transform()->parent()->gameObject());

  load("menu");
  EXPECT_EQ(sceneManagers(), std::vector<ZU_SceneManager*>{kept});
  EXPECT_FALSE(kept->m_SkipAdGM.assigned());  // the menu has none: no reference into the screen that went

  load("play");
  EXPECT_EQ(sceneManagers(), std::vector<ZU_SceneManager*>{kept});
  EXPECT_EQ(kept->m_SkipAdGM.get(), world.Find("SkipButton"));
  // The screen's button calls the kept shell, which opens its own dialog.
  ASSERT_TRUE(world.Find("SettingButton")->GetComponent<Button>()->Click());
  EXPECT_TRUE(kept->m_SettingDialog->activeSelf());
  EXPECT_TRUE(ZU_SceneManager::m_IS_DIALOG_ACTIVE);
  // The copies never started: the ad network was initialised once.
  EXPECT_EQ(sdkStarts(), 1);
}

}  // namespace
}  // namespace tw
