#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/prefs/PrefsModule.hpp"

namespace tw::test {
namespace {

// Writes a key from inside the frame's module loop, as a physics or pointer callback would.
class WritesDuringFrame final : public WorldModule {
 public:
  void afterFixedUpdate(float) override { PlayerPrefs::SetInt("FROM_FRAME", PlayerPrefs::GetInt("FROM_FRAME") + 1); }
};

TEST(PrefsModule, AWorldWithoutAStoreKeepsKeysInMemoryUntilOneIsInstalled) {
  World world;
  PlayerPrefs::SetInt("LEVEL_INDEX", 4);
  EXPECT_EQ(PrefsModule::of(world).getInt("LEVEL_INDEX"), 4);

  PrefsModule::install(world, std::make_unique<MemoryPrefsStore>());
  EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL_INDEX"));
  PlayerPrefs::SetString("CURRENT_DATE", "2026-05-03");
  EXPECT_EQ(PrefsModule::of(world).getString("CURRENT_DATE"), "2026-05-03");

  World other;  // each world has its own store
  EXPECT_FALSE(PlayerPrefs::HasKey("CURRENT_DATE"));
}

TEST(PrefsModule, TheStoreFirstUsedInsideTheFrameIsAddedSafely) {
  World world;
  // four fill the module list to its capacity, so the store the first write adds moves it
  for (int i = 0; i < 4; ++i) world.addModule<WritesDuringFrame>();
  world.step(1.0f / 50.0f);
  world.step(1.0f / 50.0f);
  EXPECT_EQ(PrefsModule::of(world).getInt("FROM_FRAME"), 8);
}

}  // namespace
}  // namespace tw::test
