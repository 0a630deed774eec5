// Page files: names that cannot leave the folder, and files of the wrong size.
#include <gtest/gtest.h>

#include <fstream>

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
  // A few hundred bytes may declare a picture of gigabytes: the header alone refuses it.
  auto huge = EncodeToPNG(small);
  for (const std::size_t at : {16, 20}) {  // 8192 wide and high, big-endian
    huge[at + 2] = 0x20;
    huge[at + 3] = 0;
  }
  std::ofstream(store.fileFor("huge"), std::ios::binary)
      .write(reinterpret_cast<const char*>(huge.data()), static_cast<std::streamsize>(huge.size()));
  const struct {
    const char* name;
    std::string why;
  } cases[] = {
      {"7", "is a picture of 8x8, not a page of 16x16"},
      {"huge", "is a picture of 8192x8192, not a page of 16x16"},
  };
  for (const auto& c : cases) {
    Texture2D page(16, 16);
    page.SetPixel(3, 3, Color(1, 0, 0));
    const auto before = page.data();
    LogCapture log;
    EXPECT_EQ(store.load(c.name, page), PageStore::LoadResult::Damaged) << c.name;
    EXPECT_EQ(log.texts(LogLevel::Warning), std::vector<std::string>{"Coloring page \"" + std::string(c.name) +
                                                                     "\": " + store.fileFor(c.name).string() + " " +
                                                                     c.why + "; the page starts clean"});
    EXPECT_TRUE(page.data() == before) << c.name;
    EXPECT_EQ(store.read(c.name, 16, 16), nullptr) << c.name;
  }
  EXPECT_NE(store.read("7", 8, 8), nullptr);
}

}  // namespace
}  // namespace tw
