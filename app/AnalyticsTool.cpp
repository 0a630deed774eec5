#include "app/AnalyticsTool.hpp"

#include <cstdio>

#include "platform/analytics/SqliteAnalytics.hpp"

namespace tw {

std::vector<std::vector<std::string>> analyticsRows(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> rows;
  for (const AnalyticsEvent& e : SqliteAnalytics::readFile(file)) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", e.gameTime);
    std::vector<std::string> row{t, e.wallTime, e.kind};
    row.insert(row.end(), e.fields.begin(), e.fields.end());
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tw
