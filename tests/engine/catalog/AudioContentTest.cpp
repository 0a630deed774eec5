// Sound clips as content names them: a sound file, or a length alone for a silent clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.hpp"
#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

TEST(AudioContentTest, AClipLoadsFromAWavOrALengthAndANegativeLengthIsRefused) {
  registerEngineComponents(ComponentRegistry::instance());
  const test::TempDir tmp("tw-clips-");
  // Assets are asked for without an extension, relative to the store's root: "laser" finds
  // laser.wav and "pause" finds pause.json.
  std::filesystem::copy_file(std::filesystem::path(TW_ASSETS_DIR) / "sounds" / "laser.wav", tmp / "laser.wav");
  std::ofstream(tmp / "pause.json") << R"({"length": 1.5})";
  std::ofstream(tmp / "backwards.json") << R"({"length": -1})";
  World world;
  AssetStore store(world, tmp.path());
  const auto* laser = store.load<AudioClip>("laser");
  ASSERT_NE(laser, nullptr);
  EXPECT_NEAR(laser->length, 0.25f, 0.01f);
  EXPECT_TRUE(laser->samples);
  const auto* pause = store.load<AudioClip>("pause");
  ASSERT_NE(pause, nullptr);
  EXPECT_FLOAT_EQ(pause->length, 1.5f);
  EXPECT_FALSE(pause->samples);  // silent
  // Caught by hand and not with EXPECT_THROW, because the wording counts too: it has to name the
  // field and the range it takes.
  try {
    (void)store.load<AudioClip>("backwards");
    // ADD_FAILURE records the failure without throwing, so the handler below sees only what load
    // threw.
    ADD_FAILURE() << "a negative length was accepted";
  } catch (const ContentError& e) {
    // Only part of the message is matched, so the text around it may change. A length of 0 is
    // within the stated range.
    EXPECT_NE(std::string(e.what()).find("field 'length': a length of 0 seconds or more"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace tw
