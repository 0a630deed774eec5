/*
 * Gives every component its memory, its links to the object and world that hold it, and its
 * delayed calls and coroutines. Most methods forward: identity comes from the game object, while
 * scheduling goes to the world with this component as the owner. What a component keeps itself is
 * its enabled flag and a list of named functions, which SendMessage runs directly.
 */
#include "engine/core/Component.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SmallBlockPool.hpp"
#include "engine/core/World.hpp"

namespace tw {

void* Component::operator new(std::size_t size) { return SmallBlockPool::allocate(size); }
void* Component::operator new(std::size_t size, std::align_val_t align) {
  return SmallBlockPool::allocate(size, static_cast<std::size_t>(align));
}
// The destructor is virtual, so deleting through a base pointer still passes the size of the full
// class, the same size operator new asked the pool for.
void Component::operator delete(void* p, std::size_t size) noexcept { SmallBlockPool::deallocate(p, size); }
void Component::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
  SmallBlockPool::deallocate(p, size, static_cast<std::size_t>(align));
}

Component::~Component() = default;

// gameObject_ starts null and is followed unchecked, so these calls work only once the component
// is attached, not in its constructor.
Transform* Component::transform() const noexcept { return gameObject_->transform(); }
World& Component::world() const noexcept { return gameObject_->world(); }
const std::string& Component::objectName() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Component::setEnabled(bool on) {
  // Setting the same value again returns here, so the world hears of real changes only, and by
  // then the flag already holds the new value.
  if (enabled_ == on) return;
  enabled_ = on;
  world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const noexcept {
  return enabled_ && !destroyed() && gameObject_->activeInHierarchy();
}

// Names stay unique: registering one again replaces its function in place.
void Component::invokable(std::string name, std::function<void()> fn) {
  for (auto& [n, f] : invokables_)
    if (n == name) {
      f = std::move(fn);
      return;
    }
  invokables_.emplace_back(std::move(name), std::move(fn));
}

// The pointer leads into the vector, so a later invokable() can leave it dangling.
const std::function<void()>* Component::findInvokable(std::string_view name) const {
  for (const auto& [n, f] : invokables_)
    if (n == name) return &f;
  return nullptr;
}

void Component::Invoke(std::string_view method, float delay) {
  world().scheduleInvoke(*this, std::string(method), delay, -1.0f);
}
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  world().scheduleInvoke(*this, std::string(method), delay, rate);
}
void Component::CancelInvoke(std::string_view method) { world().cancelInvoke(*this, method); }
void Component::CancelInvoke() { world().cancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return world().isInvoking(*this, method); }

bool Component::SendMessage(std::string_view method) {
  const std::function<void()>* fn = findInvokable(method);
  if (!fn) {
    Debug::LogError("SendMessage " + std::string(method) + " has no receiver on " + typeNameOf(typeid(*this)) +
                    " of '" + objectName() + "'");
    return false;
  }
  // Runs a copy, since the function may itself register methods and so move or replace the stored
  // one while it is running.
  const std::function<void()> call = *fn;
  call();
  return true;
}

CoroutineId Component::StartCoroutine(Coroutine routine) { return world().startCoroutine(*this, std::move(routine)); }
// The id alone picks the routine; this component isn't passed along.
void Component::StopCoroutine(CoroutineId id) { world().stopCoroutine(id); }
void Component::StopAllCoroutines() { world().stopCoroutines(*this); }

}  // namespace tw
