#include <gtest/gtest.h>

#include <chrono>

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

// Counts the looks for other writers; keeps its keys in memory.
class CountingStore final : public PrefsStore {
 public:
  explicit CountingStore(int& looks) : looks_(&looks) {}
  [[nodiscard]] std::optional<Entry> get(std::string_view key) const override { return keys_.get(key); }
  void put(const Entry& e) override { keys_.put(e); }
  bool remove(std::string_view key) override { return keys_.remove(key); }
  [[nodiscard]] std::vector<Entry> entries() const override { return keys_.entries(); }
  void refresh() override { ++*looks_; }

 private:
  MemoryPrefsStore keys_;
  int* looks_;
};

TEST(PrefsModule, TheStoreLooksForOtherWritersAFewTimesASecondHoweverFastFramesRun) {
  World world;
  int looks = 0;
  PrefsModule::install(world, std::make_unique<CountingStore>(looks));
  std::chrono::steady_clock::time_point now{};
  world.module<PrefsModule>()->setWallClock([&] { return now; });
  world.step(1.0f / 60.0f);
  EXPECT_EQ(looks, 1);              // the first frame looks
  for (int i = 0; i < 2000; ++i) {  // one second of wall time at 2,000 frames a second
    now += std::chrono::microseconds(500);
    world.step(1.0f / 60.0f);
  }
  EXPECT_GE(looks, 4);
  EXPECT_LE(looks, 12);
}

}  // namespace
}  // namespace tw::test
