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

}  // namespace tw::test
