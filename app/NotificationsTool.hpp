#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw {

// The pending notifications of FILE, soonest first, one row each: due local time
// YYYY-MM-DDTHH:MM:SS, title, body. Read by `tintwhirl notifications`.
std::vector<std::vector<std::string>> notificationRows(const std::filesystem::path& file);

}  // namespace tw
