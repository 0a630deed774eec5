#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tw::test {

// The first object named `name` in a state dump's object tree (depth first), or nullptr.
inline const nlohmann::json* findObject(const nlohmann::json& list, const std::string& name) {
  for (const auto& o : list) {
    if (o["name"] == name) return &o;
    if (o.contains("children"))
      if (const auto* f = findObject(o["children"], name)) return f;
  }
  return nullptr;
}

// How many objects of a state dump's object tree are named `name`.
inline int countObjects(const nlohmann::json& list, const std::string& name) {
  int n = 0;
  for (const auto& o : list) {
    if (o["name"] == name) ++n;
    if (o.contains("children")) n += countObjects(o["children"], name);
  }
  return n;
}

}  // namespace tw::test
