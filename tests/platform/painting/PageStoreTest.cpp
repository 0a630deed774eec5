// Page files: names that cannot leave the folder, files of the wrong size, a save failing at
// each of its steps, and saves killed at random moments.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <random>

#include "engine/core/Log.hpp"
#include "engine/files/FileWriteFaults.hpp"
#include "engine/render/ImageCodec.hpp"
#include "platform/painting/PageStore.hpp"
#include "tests/platform/painting/PaintFixtures.hpp"
#include "tests/support/ChildProcess.hpp"

namespace tw {
namespace {

// Noise does not compress: the page's PNG takes several pieces of writing.
std::unique_ptr<Texture2D> noisePage(unsigned seed) {
  auto page = std::make_unique<Texture2D>(200, 200);
  std::mt19937 rng(seed);
  for (auto& b : page->data()) b = static_cast<std::uint8_t>(rng());
  return page;
}

bool samePixels(const std::unique_ptr<Texture2D>& a, const std::unique_ptr<Texture2D>& b) {
  return a && a->data() == b->data();
}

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

TEST(PageStoreTest, AFailureAtAnyStepOfASaveKeepsTheLastPageSaysWhyAndLeavesNothingElse) {
  test::TempDir dir;
  const PageStore store(dir.path());
  const auto before = noisePage(1), after = noisePage(2);
  ASSERT_TRUE(store.save("7", *before));
  const std::string notSaved = "Coloring page \"7\" is not saved to " + store.fileFor("7").string() + ": ";
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE(n);
    LogCapture log;
    const FileWriteFaults faults(n, EIO);
    const bool saved = store.save("7", *after);
    if (!faults.fired()) {
      EXPECT_TRUE(saved);
      EXPECT_TRUE(samePixels(store.read("7", 200, 200), after));
      break;
    }
    EXPECT_FALSE(saved);
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(log.lines().size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(notSaved, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(": Input/output error"), std::string::npos) << errors[0];
    EXPECT_TRUE(samePixels(store.read("7", 200, 200), before));
    EXPECT_EQ(test::fileNamesIn(dir.path()), std::vector<std::string>{"7.png"});
  }
  EXPECT_GE(n, 6) << "create, writes, flush, close and rename were each failed once";
}

// A page the rename cannot put in place says why, never "Success".
TEST(PageStoreTest, AFolderWhereThePageGoesIsAnErrorWithItsReason) {
  test::TempDir dir;
  const PageStore store(dir.path());
  std::filesystem::create_directories(store.fileFor("7"));
  LogCapture log;
  EXPECT_FALSE(store.save("7", *noisePage(1)));
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.texts(LogLevel::Error)[0],
            "Coloring page \"7\" is not saved to " + store.fileFor("7").string() + ": rename: Is a directory");
  EXPECT_EQ(test::fileNamesIn(dir.path()), std::vector<std::string>{"7.png"});
}

// The app killed while it saves: the page file is one of the pages saved, whole, or not there
// yet; a temporary the kill left is hidden and no page by its name.
TEST(PageStoreTest, ASaveKilledAtARandomMomentLeavesAWholePageOrNone) {
  test::TempDir dir;
  const PageStore store(dir.path());
  const auto a = noisePage(1), b = noisePage(2);
  const auto saveForEver = [&] {
    for (;;) {
      (void)store.save("7", *a);
      (void)store.save("7", *b);
    }
  };
  EXPECT_TRUE(test::killAtRandomMoments(30, std::chrono::milliseconds(20), saveForEver, [&](int round) {
    SCOPED_TRACE(round);
    if (std::filesystem::exists(store.fileFor("7"))) {
      const auto page = store.read("7", 200, 200);
      EXPECT_TRUE(samePixels(page, a) || samePixels(page, b));
    }
    for (const std::string& name : test::fileNamesIn(dir.path()))
      EXPECT_TRUE(name == "7.png" || test::isWriteTemporary(name)) << name;
  }));
}

}  // namespace
}  // namespace tw
