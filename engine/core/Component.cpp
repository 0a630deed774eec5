#include "engine/core/Component.hpp"

#include <memory_resource>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace tw {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define TW_COMPONENTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TW_COMPONENTS_FROM_HEAP 1
#endif
#endif

#if defined(TW_COMPONENTS_FROM_HEAP)
// Under the address sanitizer every component keeps a heap block of its own, so that a component
// used after it was freed is still caught.
std::pmr::memory_resource& componentMemory() { return *std::pmr::new_delete_resource(); }
#else
// Never destroyed: components of worlds held by statics may be freed after this file's statics.
// Larger components than the largest pool go to the general heap.
std::pmr::memory_resource& componentMemory() {
  static auto* pools = new std::pmr::synchronized_pool_resource(
      std::pmr::pool_options{.max_blocks_per_chunk = 0, .largest_required_pool_block = 1024});
  return *pools;
}
#endif

}  // namespace

void* Component::operator new(std::size_t size) { return componentMemory().allocate(size); }
void* Component::operator new(std::size_t size, std::align_val_t align) {
  return componentMemory().allocate(size, static_cast<std::size_t>(align));
}
void Component::operator delete(void* p, std::size_t size) noexcept { componentMemory().deallocate(p, size); }
void Component::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
  componentMemory().deallocate(p, size, static_cast<std::size_t>(align));
}

Component::~Component() = default;

Transform* Component::transform() const noexcept { return gameObject_->transform(); }
World& Component::world() const noexcept { return gameObject_->world(); }
const std::string& Component::objectName() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const noexcept {
  return enabled_ && !destroyed() && gameObject_->activeInHierarchy();
}

void Component::invokable(std::string name, std::function<void()> fn) {
  for (auto& [n, f] : invokables_)
    if (n == name) {
      f = std::move(fn);
      return;
    }
  invokables_.emplace_back(std::move(name), std::move(fn));
}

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
  const std::function<void()> call = *fn;
  call();
  return true;
}

CoroutineId Component::StartCoroutine(Coroutine routine) { return world().startCoroutine(*this, std::move(routine)); }
void Component::StopCoroutine(CoroutineId id) { world().stopCoroutine(id); }
void Component::StopAllCoroutines() { world().stopCoroutines(*this); }

}  // namespace tw
