#pragma once

#include <iosfwd>
#include <string>

namespace tw {

// `tintwhirl notifications --data-dir DIR`: the pending notifications, soonest first, one a
// line, tab-separated: due local time YYYY-MM-DDTHH:MM:SS, title, body.
int runNotificationsTool(const std::string& dataDir, std::ostream& out, std::ostream& err);

}  // namespace tw
