#include "engine/core/TypeIds.hpp"

#include <typeindex>
#include <unordered_map>

namespace tw {

std::uint32_t TypeIds::of(const std::type_info& type) {
  // Never destroyed: types may be asked about while other statics are torn down.
  static auto* ids = new std::unordered_map<std::type_index, std::uint32_t>();
  return ids->try_emplace(std::type_index(type), static_cast<std::uint32_t>(ids->size() + 1)).first->second;
}

}  // namespace tw
