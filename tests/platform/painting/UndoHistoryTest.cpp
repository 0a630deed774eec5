// How much undo a page keeps: at least twenty steps, and no more than its budget beyond them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/painting/UndoHistory.hpp"

namespace tw {
namespace {

TEST(UndoHistoryTest, BigStepsBeyondTwentyAreDroppedOnceTheBudgetIsSpentSmallOnesAreKeptToThirty) {
  const int w = 256, h = 256;
  std::vector<std::uint8_t> page(static_cast<std::size_t>(w) * h * 4, 0);
  UndoHistory big(w, h, 30, std::size_t{1} << 20);  // room for four whole pages
  for (int i = 0; i < 30; ++i) {
    big.begin();
    big.saveRect(0, 0, w, h, page.data());
    ASSERT_TRUE(big.commit());
  }
  EXPECT_EQ(big.depth(), UndoHistory::kMinSteps);
  UndoHistory small(w, h, 30, std::size_t{1} << 20);
  for (int i = 0; i < 40; ++i) {
    small.begin();
    small.saveRect(i, i, i + 1, i + 1, page.data());
    ASSERT_TRUE(small.commit());
  }
  EXPECT_EQ(small.depth(), 30);
  EXPECT_EQ(small.bytes(), 30u * UndoHistory::kTile * UndoHistory::kTile * 4);
}

}  // namespace
}  // namespace tw
