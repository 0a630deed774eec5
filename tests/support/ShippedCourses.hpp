#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/TempDir.hpp"

namespace tw::test {

// A course of the shipped level list and the level number that plays it first.
struct Course {
  int level;
  std::string name;
};
inline void PrintTo(const Course& c, std::ostream* os) { *os << "level " << c.level << " (" << c.name << ")"; }

// The hub's level list of the shipped scene, read as the content loader reads it (comments allowed).
inline std::vector<Course> shippedCourses() {
  const auto doc = nlohmann::json::parse(readFile(std::filesystem::path(TW_ASSETS_DIR) / "scenes" / "levels.json"),
                                         nullptr, true, true);
  std::vector<Course> out;
  for (const auto& o : doc["objects"])
    if (o["name"] == "Hub")
      for (const auto& c : o["components"])
        if (c["type"] == "Player")
          for (const auto& t : c["m_LevelsObjects"]) {
            const std::string path = t["template"];
            out.push_back({static_cast<int>(out.size()) + 1, path.substr(path.rfind('/') + 1)});
          }
  return out;
}

// The level number of a course of the list (0 when it is not in the list).
inline int levelOf(const std::string& course) {
  for (const Course& c : shippedCourses())
    if (c.name == course) return c.level;
  return 0;
}

}  // namespace tw::test
