#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// Deep copies of an object and its hierarchy: children, components and their scene fields, with
// references into the copied hierarchy pointing at the copies. The copy is named after the
// original followed by "(Clone)"; its Awake and OnEnable run inside the call when it is active.

// At the original's world position and rotation, at the top of the scene.
GameObject* Instantiate(GameObject* original);
// Under `parent`, keeping the original's local values (or its world pose when asked).
GameObject* Instantiate(GameObject* original, Transform* parent, bool instantiateInWorldSpace = false);
// At the given world position and rotation, under `parent` if one is given.
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(T* original, Transform* parent = nullptr) {
  GameObject* copy = parent ? Instantiate(original->gameObject(), parent) : Instantiate(original->gameObject());
  return copy->GetComponent<T>();
}

namespace detail {
// A copy of `original` that is not yet active (live copies) or a template copy, not yet parented.
// The root of a live copy is left inactive; the caller activates it when it is in place.
GameObject* copyHierarchy(GameObject* original, bool asTemplate);
}  // namespace detail

}  // namespace tw
