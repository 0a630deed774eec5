#pragma once

#include <optional>

#include "app/RunOptions.hpp"

namespace tw {

// The run's options from the page's URL parameters, which the page passes as "--name value":
// only scene, seed, now and probe-url, checked as the command line checks them; any other is
// refused with one line. The data directory is /data, which the page keeps in IndexedDB, and the
// log goes to the page's console only. On a bad value: the line on stderr and the status (2).
std::optional<int> parseBrowserOptions(int argc, char** argv, RunOptions& out);

}  // namespace tw
