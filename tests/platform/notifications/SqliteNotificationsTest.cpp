/*
 * Checks that initialize empties the pending list, with the clock set so the due time is known.
 */
#include <gtest/gtest.h>

#include "engine/core/World.hpp"
#include "platform/notifications/SqliteNotifications.hpp"

namespace tw {
namespace {

TEST(SqliteNotifications, InitialisingCancelsPendingOnes) {
  World w;
  LocalDateTime start;
  LocalDateTime::parse("2026-05-03T15:30:20", start);
  w.setClock(Clock(start));
  SqliteNotifications n(w, {});
  n.schedule("Title", "Body", 5.5 * 3600, "", "", "data");
  ASSERT_EQ(n.pending().size(), 1u);
  // 15:30:20 plus 5.5 hours is 21:00:20.
  EXPECT_EQ(n.pending()[0].due, "2026-05-03T21:00:20");
  n.initialize();
  EXPECT_TRUE(n.pending().empty());
}

}  // namespace
}  // namespace tw
