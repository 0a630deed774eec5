#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace tw {

// Raised when a handle to a destroyed or never-assigned object is used.
class MissingReferenceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised for an index past a scene-authored array, as the engine's collections do.
class IndexOutOfRangeException : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// Raised when a keyed collection is asked for a key it does not hold.
class KeyNotFoundException : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

namespace detail {
// Shared by an object and every handle to it; cleared when the object is destroyed so that
// handles read as missing instead of touching freed memory.
struct Life {
  bool alive = true;
};
}  // namespace detail

// Base of everything a handle can point at: game objects, components and assets.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  void setName(std::string n) {
    name_ = std::move(n);
    renamed();
  }
  [[nodiscard]] bool alive() const noexcept { return life_->alive; }
  [[nodiscard]] std::uint64_t instanceId() const noexcept { return id_; }
  [[nodiscard]] const std::shared_ptr<detail::Life>& life() const noexcept { return life_; }

 protected:
  explicit Object(std::string name = {});
  // After every setName, for objects whose name others index.
  virtual void renamed() {}
  // Invalidates every handle; the memory itself is released later by the owner.
  void markDestroyed() noexcept { life_->alive = false; }

 private:
  std::string name_;
  std::shared_ptr<detail::Life> life_;
  std::uint64_t id_;
};

// The type's name without the namespace, for messages.
[[nodiscard]] std::string typeNameOf(const std::type_info& type);

[[noreturn]] void throwMissingReference(const std::type_info& type, bool wasAssigned);

// A checked handle: reads as missing once its object is destroyed; using a missing handle
// throws MissingReferenceException.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                  // NOLINT(google-explicit-constructor)
  Ref(T* p) : ptr_(p), life_(p ? p->life() : nullptr) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
      : ptr_(o.raw()), life_(o.lifeHandle()) {}  // NOLINT(google-explicit-constructor)

  // The object, or nullptr when unassigned or destroyed.
  [[nodiscard]] T* get() const noexcept { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return require(); }
  T& operator*() const { return *require(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  [[nodiscard]] T* require() const {
    T* p = get();
    if (!p) throwMissingReference(typeid(T), life_ != nullptr);
    return p;
  }

  [[nodiscard]] bool assigned() const noexcept { return life_ != nullptr; }
  [[nodiscard]] T* raw() const noexcept { return ptr_; }
  [[nodiscard]] const std::shared_ptr<detail::Life>& lifeHandle() const noexcept { return life_; }

  // Identity comparison; a destroyed object compares equal to nullptr, as the engine's do.
  template <class U>
  bool operator==(const Ref<U>& o) const noexcept {
    return get() == o.get();
  }
  bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

}  // namespace tw
