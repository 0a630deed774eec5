#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tw {

// `tintwhirl prefs --data-dir DIR list | get KEY | set KEY int|float|string VALUE | delete KEY`.
// ARGS is what follows the data dir. `list` prints KEY<TAB>TYPE<TAB>VALUE per key, ordered by key,
// with backslash, tab and line breaks escaped (\\, \t, \n, \r) so that each entry stays one line;
// `get` prints the raw value. Returns 0 on success, 1 when the key is absent or the store cannot
// be used, 2 on bad usage or a bad value; every error is one line on ERR.
int runPrefsTool(const std::filesystem::path& dataDir, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err);

}  // namespace tw
