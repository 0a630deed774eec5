/*
 * Feeds connectivity statuses and focus changes into the shell's scene manager and checks the
 * dialog, the shared flag, the log and the pending notifications that result. A check only starts
 * a request: the dialog reacts once the test hands a status to reach->answer, so the order is
 * check, then answer. The dialog flag is static and outlives a world, so it has to be reset when
 * one test builds several scenes. The reminder tests schedule by losing focus and cancel by
 * regaining it or by start-up.
 */
#include "game/GameStatics.hpp"
#include "tests/game/shell/ShellFixture.hpp"

namespace tw::test {
namespace {

using Connectivity = ShellFixture;

TEST_F(Connectivity, EachStatusOpensOrClosesTheDialog) {
  struct Case {
    int status;
    bool previous;
    bool open;
  } cases[] = {
      {0, true, true},   {1, true, true},  {2, true, true},
      {3, false, false}, {7, true, false},  // an unknown status keeps the previous answer
      {7, false, true},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.status);
    // Without the reset, the flag left by the previous row could satisfy this row's expectation.
    resetGameStatics();
    build();
    // Set after build() and before the answer, because status 7 falls back on it: true leaves the
    // dialog closed, false opens it.
    sm->m_IsConnected = c.previous;
    sm->manuallyCheckInternet();
    reach->answer(c.status);
    EXPECT_EQ(networkDialog->activeSelf(), c.open);
    EXPECT_EQ(ZU_SceneManager::m_IS_DIALOG_ACTIVE, c.open);
    EXPECT_EQ(checkLabel->text, "Check");
    // The fixture's world is reused, so the old scene has to go before the next build().
    world.unloadScene();
  }
}

TEST_F(Connectivity, AWalledGardenOpensTheDialogAndA204ClosesIt) {
  build();
  sm->manuallyCheckInternet();
  reach->answer(Reachability::kWalledGarden);
  ASSERT_TRUE(networkDialog->activeSelf());
  EXPECT_TRUE(log.contains("m_IsConnected----------------- False"));

  // Pressing the check button: "Wait..." and disabled until the answer.
  sm->CheckInConnection();
  EXPECT_EQ(checkLabel->text, "Wait...");
  EXPECT_FALSE(checkButton->GetComponent<Button>()->interactable);
  EXPECT_EQ(reach->waiting, 1);
  reach->answer(Reachability::kNoConnection);
  EXPECT_EQ(checkLabel->text, "Check");
  EXPECT_TRUE(checkButton->GetComponent<Button>()->interactable);
  EXPECT_TRUE(networkDialog->activeSelf());

  sm->CheckInConnection();
  reach->answer(Reachability::kConnected);
  EXPECT_FALSE(networkDialog->activeSelf());
  EXPECT_FALSE(ZU_SceneManager::m_IS_DIALOG_ACTIVE);
  EXPECT_EQ(sm->NetworkTimer, 45);
  EXPECT_TRUE(log.contains("m_IsConnected----------------- True"));
}

// The flag is one value for all dialogs, so a good answer clears it although the settings dialog
// is still open. Code that reads the flag can therefore see false with a dialog on screen.
TEST_F(Connectivity, ASuccessfulCheckClearsTheSharedFlagEvenUnderTheSettingsDialog) {
  build();
  sm->showSettingDialog();
  sm->manuallyCheckInternet();
  reach->answer(Reachability::kConnected);
  EXPECT_FALSE(ZU_SceneManager::m_IS_DIALOG_ACTIVE);
  EXPECT_TRUE(settingDialog->activeSelf());
}

TEST_F(Connectivity, TheDialogClosesByItselfWhenTheNextBreakFindsTheConnection) {
  build({adsFromJson(R"({"interstitial": [{"error": -1009, "message": "offline"}]})")});
  // The break that goes up at 110 s finds no ad at 112 s and starts a check, so one request is
  // waiting at 113 s. The next break does the same at 122 s.
  runUntil(113.0);
  ASSERT_EQ(reach->waiting, 1);
  reach->answer(Reachability::kNoConnection);
  ASSERT_TRUE(networkDialog->activeSelf());
  runUntil(123.0);
  ASSERT_EQ(reach->waiting, 1);
  reach->answer(Reachability::kConnected);
  EXPECT_FALSE(networkDialog->activeSelf());
}

// ---------------------------------------------------------------- the daily reminder

using Reminder = ShellFixture;

// The delay runs to 21:00 for N = 20. At 15:30 that is 5.5 h. At 20:10 hour 20 has already begun,
// so it goes to tomorrow: 24 h + 50 min.
TEST_F(Reminder, LosingFocusSchedulesTheReminderForTheStartOfHourNPlusOne) {
  struct Case {
    LocalDateTime at;
    double hours;
    const char* due;
  } cases[] = {
      {{2026, 5, 3, 15, 30, 0}, 5.5, "2026-05-03T21:00:00"},
      {{2026, 5, 3, 20, 10, 0}, 24.0 + 50.0 / 60.0, "2026-05-04T21:00:00"},
      {{2026, 5, 3, 22, 45, 0}, 22.25, "2026-05-04T21:00:00"},
      {{2026, 5, 3, 19, 0, 0}, 2.0, "2026-05-03T21:00:00"},
      {{2026, 12, 31, 23, 59, 42}, 21.0 + 1.0 / 60.0, "2027-01-01T21:00:42"},  // keeps the seconds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.due);
    EXPECT_DOUBLE_EQ(ZU_SceneManager::reminderDelaySeconds(c.at.hour, c.at.minute, 20), c.hours * 3600.0);
    // A world of its own for each row keeps earlier reminders out of the pending list, which must
    // hold exactly one.
    World w;
    w.setClock(Clock(c.at));
    installShellServices(w);
    auto* s = w.CreateGameObject("SceneManager")->AddComponent<ZU_SceneManager>();
    w.sendApplicationFocus(false);
    const auto pending = notificationsOf(w).pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].due, c.due);
    EXPECT_EQ(pending[0].title, "Hey! be a Creative.");
    EXPECT_EQ(pending[0].body, "Your remaining creative work is waiting.!");
    EXPECT_TRUE(pending[0].smallIcon.empty());
    EXPECT_FALSE(pending[0].customData.empty());
    (void)s;
  }
}

TEST_F(Reminder, RegainingFocusOrStartingCancelsPendingOnes) {
  build();
  world.sendApplicationFocus(false);
  ASSERT_EQ(notificationsOf(world).pending().size(), 1u);
  world.sendApplicationFocus(true);
  EXPECT_TRUE(notificationsOf(world).pending().empty());
  world.sendApplicationFocus(false);
  runUntil(0.1);  // start-up initialises the package too
  EXPECT_TRUE(notificationsOf(world).pending().empty());
}

}  // namespace
}  // namespace tw::test
