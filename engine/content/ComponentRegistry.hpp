#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace tw {

class GameObject;
class LoadContext;
class CopyContext;

// One scene field of a component type: its name in content files, how to read it from JSON,
// how to copy it (with references into a copied hierarchy pointing at the copies) and how to
// point its references, where they are, at what a context maps them to (empty for a value).
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
  std::function<void(Component& dst, const Component& src, const CopyContext&)> copy;
  std::function<void(Component&, const CopyContext&)> remap;
};

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  bool isTransform = false;  // a transform type (e.g. a rectangle transform): the object is made with it
  // The most components of this type one content file may make, copies of templates included;
  // 0 for no limit. For types whose cost grows with their number beyond what any file needs.
  std::size_t maxPerFile = 0;
  // Called before and after the fields of one component are set, one after another, by a file or
  // a copy (ComponentTypeBuilder::fieldsBetween); empty for most types.
  std::function<void(Component&)> beforeFields, afterFields;

  [[nodiscard]] const FieldInfo* field(std::string_view n) const;
  // Runs `set`, which sets fields of `c` one after another, between beforeFields and afterFields
  // (afterFields also when `set` throws).
  template <class Set>
  void settingFields(Component& c, Set&& set) const {
    if (!beforeFields) {
      set();
      return;
    }
    beforeFields(c);
    struct After {
      const ComponentType& type;
      Component& c;
      ~After() { type.afterFields(c); }
    } after{*this, c};
    set();
  }
};

template <class T>
class ComponentTypeBuilder;

// Every component type that content files name or Instantiate copies, with its scene fields.
// The one description drives loading, copying and the error messages.
class ComponentRegistry {
 public:
  ComponentRegistry();
  static ComponentRegistry& instance();

  // Registers T under `name` (again: replaces). Fields are added on the returned builder.
  template <class T>
  ComponentTypeBuilder<T> add(std::string name);

  [[nodiscard]] const ComponentType* find(std::string_view name) const;
  [[nodiscard]] const ComponentType* find(const std::type_info& type) const;
  [[nodiscard]] std::vector<std::string> names() const;

 private:
  ComponentType& insert(ComponentType t);
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, ComponentType*> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace tw

#include "engine/content/FieldCodec.hpp"

namespace tw {

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& t) : type_(&t) {}

  template <class M, class Base>
  ComponentTypeBuilder& field(std::string name, M Base::*member) {
    static_assert(std::is_base_of_v<Base, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      FieldCodec<M>::load(static_cast<T&>(c).*member, j, ctx);
    };
    f.copy = [member](Component& dst, const Component& src, const CopyContext& ctx) {
      M& d = static_cast<T&>(dst).*member;
      d = static_cast<const T&>(src).*member;
      FieldCodec<M>::remap(d, ctx);
    };
    f.remap = [member](Component& c, const CopyContext& ctx) { FieldCodec<M>::remap(static_cast<T&>(c).*member, ctx); };
    type_->fields.push_back(std::move(f));
    return *this;
  }

  // `before` and `after` around the fields a file or a copy sets (ComponentType::beforeFields).
  ComponentTypeBuilder& fieldsBetween(void (T::*before)(), void (T::*after)()) {
    type_->beforeFields = [before](Component& c) { (static_cast<T&>(c).*before)(); };
    type_->afterFields = [after](Component& c) { (static_cast<T&>(c).*after)(); };
    return *this;
  }
  // At most `n` of this type in one content file (ComponentType::maxPerFile).
  ComponentTypeBuilder& atMostPerFile(std::size_t n) {
    type_->maxPerFile = n;
    return *this;
  }

  // A field reached through a getter and a setter (for values the component checks).
  template <class V, class Base>
  ComponentTypeBuilder& property(std::string name, V (Base::*get)() const, void (Base::*set)(V)) {
    FieldInfo f;
    f.name = std::move(name);
    f.load = [set](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      std::decay_t<V> v{};
      FieldCodec<std::decay_t<V>>::load(v, j, ctx);
      (static_cast<T&>(c).*set)(v);
    };
    f.copy = [get, set](Component& dst, const Component& src, const CopyContext&) {
      (static_cast<T&>(dst).*set)((static_cast<const T&>(src).*get)());
    };
    type_->fields.push_back(std::move(f));
    return *this;
  }

 private:
  ComponentType* type_;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::add(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  ComponentType t{std::move(name),
                  std::type_index(typeid(T)),
                  [] { return Component::make<T>(); },
                  {},
                  std::is_base_of_v<Transform, T>};
  return ComponentTypeBuilder<T>(insert(std::move(t)));
}

}  // namespace tw
