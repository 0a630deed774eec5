#pragma once

#include <iosfwd>
#include <string>

namespace tw {

// `tintwhirl analytics --data-dir DIR`: the recorded events, oldest first, one a line,
// tab-separated: game time (s, three decimals), wall time, kind, then the event's fields.
int runAnalyticsTool(const std::string& dataDir, std::ostream& out, std::ostream& err);

}  // namespace tw
