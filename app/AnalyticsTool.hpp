#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

// The recorded analytics events of FILE, oldest first, one row each: game time (s, three
// decimals), wall time, kind, then the event's fields. Read by `tintwhirl analytics`.
std::vector<std::vector<std::string>> analyticsRows(const std::filesystem::path& file);

}  // namespace tw
