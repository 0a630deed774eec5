/*
 * Pairs two copies of a hierarchy and keeps the pairs in one CopyContext, from each part of the
 * first to its counterpart in the second. The constructor fills that map by recursion; copyFields
 * and redirect then only read it, running the registry's per-field functions with it.
 */
#include "engine/content/Counterparts.hpp"

#include <algorithm>
#include <typeindex>

#include "engine/content/ComponentRegistry.hpp"
#include "engine/core/World.hpp"

namespace tw {

Counterparts::Counterparts(GameObject& from, GameObject& to) { pair(from, to); }

namespace {
template <class T>
bool taken(const std::vector<const T*>& list, const T* x) {
  return std::find(list.begin(), list.end(), x) != list.end();
}
}  // namespace

void Counterparts::pair(GameObject& from, GameObject& to) {
  map_.add(&from, &to);
  map_.add(from.transform(), to.transform());
  std::vector<const Component*> paired;
  for (const auto& fc : from.components()) {
    const Component& f = *fc;
    // Already mapped above by role, so transforms of different types still pair.
    if (&f == from.transform()) continue;
    for (const auto& tc : to.components()) {
      const Component& t = *tc;
      // Exact runtime types must match, and a partner is used once: the second of two AudioSources
      // gets the second one opposite.
      if (std::type_index(typeid(f)) != std::type_index(typeid(t)) || taken(paired, &t)) continue;
      map_.add(&f, tc.get());
      paired.push_back(&t);
      break;
    }
  }
  std::vector<const Transform*> pairedKids;
  for (Transform* fk : from.transform()->children())
    for (Transform* tk : to.transform()->children()) {
      // A child without a free namesake stays unmapped, with its whole subtree.
      if (tk->gameObject()->name() != fk->gameObject()->name() || taken<Transform>(pairedKids, tk)) continue;
      pair(*fk->gameObject(), *tk->gameObject());
      pairedKids.push_back(tk);
      break;
    }
}

void Counterparts::copyFields(Component& dst, const Component& src) const {
  if (const ComponentType* type = ComponentRegistry::instance().find(typeid(src)))
    for (const FieldInfo& f : type->fields) f.copy(dst, src, map_);
}

void Counterparts::redirect(World& world) const {
  const ComponentRegistry& registry = ComponentRegistry::instance();
  for (Component* c : world.FindObjectsOfType<Component>(true)) {
    // Fields made with property() have no remap, and calling an empty std::function throws, hence
    // the test below.
    const Component& held = *c;
    if (const ComponentType* type = registry.find(typeid(held)))
      for (const FieldInfo& f : type->fields)
        if (f.remap) f.remap(*c, map_);
  }
}

}  // namespace tw
