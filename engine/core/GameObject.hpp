#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentCast.hpp"
#include "engine/core/GameObjectWatcher.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace tw {

class World;

// An object of the scene: name, tag, layer, active flag, a transform and components.
// Objects are owned by their world; code holds raw pointers for the moment and Ref<> across
// frames.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  [[nodiscard]] Transform* transform() const noexcept { return transform_; }
  [[nodiscard]] World& world() const noexcept { return *world_; }

  [[nodiscard]] const std::string& tag() const noexcept { return tag_; }
  void setTag(std::string t) {
    tag_ = std::move(t);
    transform_->treeChanged();
  }
  [[nodiscard]] bool CompareTag(std::string_view t) const noexcept { return tag_ == t; }
  [[nodiscard]] int layer() const noexcept { return layer_; }
  void setLayer(int l) { layer_ = l; }

  [[nodiscard]] bool activeSelf() const noexcept { return activeSelf_; }
  // Active itself and every parent active; templates are never active in the hierarchy.
  [[nodiscard]] bool activeInHierarchy() const noexcept { return activeInHierarchy_; }
  void SetActive(bool on);

  // A template (an asset that is copied, never run).
  [[nodiscard]] bool isTemplate() const noexcept { return template_; }
  [[nodiscard]] bool destroyRequested() const noexcept { return destroyRequested_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = Component::make<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_)
      if (T* t = ComponentCast<T>::of(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* t = ComponentCast<T>::of(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_ || template_)
      if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept { return components_; }

  // One watcher per object (nullptr ends the watch); `token` is the watcher's own key for it.
  void setWatcher(GameObjectWatcher* w, std::size_t token = 0) noexcept {
    watcher_ = w;
    watchToken_ = token;
  }
  [[nodiscard]] GameObjectWatcher* watcher() const noexcept { return watcher_; }
  [[nodiscard]] std::size_t watchToken() const noexcept { return watchToken_; }

 protected:
  void renamed() override {
    transform_->treeChanged();
    if (watcher_) watcher_->watchedRenamed(*this);
  }

 private:
  friend class World;
  GameObject(World& world, std::string name, std::unique_ptr<Transform> transform, bool isTemplate);
  Component* attach(std::unique_ptr<Component> c);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_ || template_)
      for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject()->collectInChildren<T>(out, includeInactive);
  }

  World* world_;
  Transform* transform_ = nullptr;  // also components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool destroyRequested_ = false;
  bool dontDestroyOnLoad_ = false;
  GameObjectWatcher* watcher_ = nullptr;
  std::size_t watchToken_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace tw
