/*
 * Builds a scene object around its transform and tells the world of active-flag changes and of
 * each component added later.
 */
#include "engine/core/GameObject.hpp"

#include "engine/core/World.hpp"

namespace tw {

GameObject::GameObject(World& world, std::string name, std::unique_ptr<Transform> transform, bool isTemplate)
    : Object(std::move(name)), world_(&world), template_(isTemplate) {
  // Read before the move below empties `transform`; the pointer stays good because components_
  // owns the same heap object.
  transform_ = transform.get();
  transform->gameObject_ = this;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  world_->activeChanged(*this);
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  transform_->treeChanged();
  world_->componentAdded(*raw);
  return raw;
}

}  // namespace tw
