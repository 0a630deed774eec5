#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "game/kits/ScriptableText.hpp"

namespace tw {

// A style list: an authored asset whose styles callers name by their position in it.
class ScriptableTextTypeList final : public Object {
 public:
  explicit ScriptableTextTypeList(std::string name = "ScriptableTextTypeList") : Object(std::move(name)) {}

  std::vector<ScriptableText> scriptableText;

  [[nodiscard]] int listSize() const { return static_cast<int>(scriptableText.size()); }
  // Throws IndexOutOfRangeException past the list.
  [[nodiscard]] const std::string& GetName(int index) const;
  [[nodiscard]] const ScriptableText& at(int index) const;

  // Registers the asset loader for style-list files (JSON under the assets folder).
  static void registerLoader();
};

}  // namespace tw
