#include "engine/content/ComponentRegistry.hpp"

#include <algorithm>

namespace tw {

const FieldInfo* ComponentType::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// Room for every type the app registers (some 140) from the start: the type index's hash is not
// kept in its table, so each growth of the table hashed every type's mangled name again.
ComponentRegistry::ComponentRegistry() {
  constexpr std::size_t kTypes = 256;
  types_.reserve(kTypes);
  byName_.reserve(kTypes);
  byType_.reserve(kTypes);
}

ComponentRegistry& ComponentRegistry::instance() {
  // Kept to the process's end: its descriptions (some thousand fields, strings and functions)
  // hold nothing to give back but memory, which the exit frees at once.
  static auto* r = new ComponentRegistry;
  return *r;
}

ComponentType& ComponentRegistry::insert(ComponentType t) {
  if (auto it = byName_.find(t.name); it != byName_.end()) {
    // Registering again replaces the description (fields are rebuilt by the caller).
    ComponentType* existing = it->second;
    byType_.erase(existing->type);
    *existing = std::move(t);
    byType_[existing->type] = existing;
    return *existing;
  }
  types_.push_back(std::make_unique<ComponentType>(std::move(t)));
  ComponentType* p = types_.back().get();
  byName_[p->name] = p;
  byType_[p->type] = p;
  return *p;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(const std::type_info& type) const {
  auto it = byType_.find(std::type_index(type));
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& t : types_) out.push_back(t->name);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tw
