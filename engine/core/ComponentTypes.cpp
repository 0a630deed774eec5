#include "engine/core/ComponentTypes.hpp"

#include <typeindex>
#include <unordered_map>

namespace tw {

std::uint32_t ComponentTypes::idOf(const std::type_info& type) {
  // Never destroyed: components may be asked about while other statics are torn down.
  static auto* ids = new std::unordered_map<std::type_index, std::uint32_t>();
  return ids->try_emplace(std::type_index(type), static_cast<std::uint32_t>(ids->size() + 1)).first->second;
}

}  // namespace tw
