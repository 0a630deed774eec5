#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/prefs/PrefsStore.hpp"

namespace tw {

// One read or edit of a data directory's store, as `tintwhirl prefs` was asked for it.
struct PrefsRequest {
  enum class Command { List, Get, Set, Delete };
  Command command = Command::List;
  std::string key;          // get and delete
  PrefsStore::Entry entry;  // set: the key, its type and its value
};

// Runs REQUEST on the store of DATADIR, a directory that is there (`storePresent`: with a store
// file in it; reading one without makes none). `list` prints KEY<TAB>TYPE<TAB>VALUE per key,
// ordered by key, with backslash, tab and line breaks escaped (\\, \t, \n, \r) so that each entry
// stays one line; `get` prints the raw value. Returns 0 on success, 1 when the key is absent or the
// store cannot be used; every error is one line on ERR.
int runPrefsTool(const std::filesystem::path& dataDir, bool storePresent, const PrefsRequest& request,
                 std::ostream& out, std::ostream& err);

}  // namespace tw
