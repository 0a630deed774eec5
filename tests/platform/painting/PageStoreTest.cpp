// Page files: names that cannot leave the folder, and files of the wrong size.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/render/ImageCodec.hpp"
#include "platform/painting/PageStore.hpp"
#include "tests/platform/painting/PaintFixtures.hpp"

namespace tw {
namespace {

TEST(PageStoreTest, OnlyPlainPictureNamesBecomeFiles) {
  test::TempDir dir;
  const PageStore store(dir.path() / "pages");
  for (const char* good : {"_1", "7", "34", "my-page_2"}) EXPECT_TRUE(PageStore::validName(good)) << good;
  Texture2D page(4, 4);
  for (const char* bad : {"", ".", "..", "../7", "a/b", "/etc/x", "7.png", "a\\b", "x y",
                          "0123456789012345678901234567890123456789012345678901234567890123456789"}) {
    EXPECT_FALSE(PageStore::validName(bad)) << bad;
    EXPECT_TRUE(store.fileFor(bad).empty()) << bad;
    EXPECT_FALSE(store.save(bad, page)) << bad;
    EXPECT_EQ(store.load(bad, page), PageStore::LoadResult::BadName) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pages"));  // nothing written anywhere
}

TEST(PageStoreTest, APictureOfAnotherSizeIsDamagedAndLeavesThePageAsItWas) {
  test::TempDir dir;
  const PageStore store(dir.path());
  Texture2D small(8, 8);
  ASSERT_TRUE(store.save("7", small));
  EXPECT_EQ(store.load("8", small), PageStore::LoadResult::Missing);
  Texture2D page(16, 16);
  page.SetPixel(3, 3, Color(1, 0, 0));
  const auto before = page.data();
  LogCapture log;
  EXPECT_EQ(store.load("7", page), PageStore::LoadResult::Damaged);
  EXPECT_EQ(log.texts(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(page.data() == before);
}

}  // namespace
}  // namespace tw
