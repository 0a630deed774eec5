#pragma once

#include <nlohmann/json.hpp>

// Uses each library the browser build links once and says what came out, so a test sees that
// every one of them was built right and runs in the page.
class LibraryChecks {
 public:
  // Fonts and pictures are read from the preloaded folder assets.
  static nlohmann::json run(const char* assets);
};
