/*
 * Prints the analytics events recorded in a data directory as tab-separated text, one event a
 * line. A failure becomes one line on err and an exit status: 2 when the directory is not there, 1
 * when reading it throws.
 */
#include "app/AnalyticsTool.hpp"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/analytics/SqliteAnalytics.hpp"

namespace tw {

namespace {
// A field never breaks the one-event-a-line, tab-separated form.
std::string cell(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}
}  // namespace

int runAnalyticsTool(const std::string& dataDir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // This test stands outside the try, so it takes ec: a path that cannot be examined then counts
  // as no directory instead of throwing.
  if (!std::filesystem::is_directory(dataDir, ec)) {
    err << "tintwhirl analytics: no such data directory '" << dataDir << "'\n";
    return 2;
  }
  try {
    for (const AnalyticsEvent& e : SqliteAnalytics::readFile(std::filesystem::path(dataDir) / "analytics.sqlite")) {
      char t[32];
      std::snprintf(t, sizeof t, "%.3f", e.gameTime);
      out << t << '\t' << cell(e.wallTime) << '\t' << cell(e.kind);
      for (const auto& f : e.fields) out << '\t' << cell(f);
      out << '\n';
    }
  } catch (const std::exception& ex) {
    err << "tintwhirl analytics: cannot read " << dataDir << "/analytics.sqlite: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tw
