#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/AnimationCurve.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Gradient.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

class AssetStore;

// What a field's JSON value should have been; the loader adds file, object and field.
struct FieldError {
  std::string expected;
};

// Resolves what a field names while a file is being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // An object of this file by its path from the file's root ("Hub/Canvas/Score"); nullptr if none.
  virtual GameObject* objectAt(std::string_view path) = 0;
  // A template asset ("courses/sort_01"); throws FieldError when it cannot be loaded.
  virtual GameObject* templateAt(std::string_view assetPath) = 0;
  // A shared asset of the given type ("materials/marble_1"); throws FieldError.
  virtual Object* assetAt(const std::type_info& type, std::string_view assetPath) = 0;
  // Where assets can be read later (LazyAsset); nullptr reads them with the file.
  virtual AssetStore* assetStore() { return nullptr; }
};

// Maps originals to their copies while a hierarchy is copied.
class CopyContext {
 public:
  [[nodiscard]] Object* mapped(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }
  void add(const Object* original, Object* copy) { map_[original] = copy; }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

std::string jsonKind(const nlohmann::json& j);

// A JSON number as M when it is finite there; the largest double stands for a number that did
// not even fit a double in the file, so it is refused too.
template <class M>
bool finiteNumber(const nlohmann::json& j, M& out) {
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) >= std::numeric_limits<double>::max()) return false;
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<M>::max())) return false;
  out = static_cast<M>(d);
  return true;
}

// How one field type is read from content and fixed up after a copy. Specialised per type.
template <class M, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void load(bool& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) throw FieldError{"a boolean (true or false), not " + jsonKind(j)};
    v = j.get<bool>();
  }
  static void remap(bool&, const CopyContext&) {}
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
  static void load(M& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number_integer()) throw FieldError{"a whole number, not " + jsonKind(j)};
    // Out of range, the library would cut the number down to some other value of the field.
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<M>::max())
                          : std::in_range<M>(j.get<std::int64_t>());
    if (!fits)
      throw FieldError{"a whole number from " + std::to_string(std::numeric_limits<M>::min()) + " to " +
                       std::to_string(std::numeric_limits<M>::max())};
    v = j.get<M>();
  }
  static void remap(M&, const CopyContext&) {}
};

// An enum's names as the reader sees them, whatever the enum's type.
struct EnumChoices {
  std::vector<std::pair<std::string, std::int64_t>> names;
  bool flags = false;
};

// A value by name (or, for a bit set, an array of names), or by number; a number must be one
// of the values (for a bit set: made of their bits). Throws FieldError listing the names.
std::int64_t readEnum(const nlohmann::json& j, const EnumChoices& choices);

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
  static void load(M& v, const nlohmann::json& j, LoadContext&) { v = static_cast<M>(readEnum(j, choices())); }
  static void remap(M&, const CopyContext&) {}

 private:
  static const EnumChoices& choices() {
    static const EnumChoices c = [] {
      EnumChoices out;
      out.flags = EnumNames<M>::flags;
      for (const EnumName<M>& e : EnumNames<M>::table)
        out.names.emplace_back(e.name, static_cast<std::int64_t>(e.value));
      return out;
    }();
    return c;
  }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
  static void load(M& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number()) throw FieldError{"a number, not " + jsonKind(j)};
    if (!finiteNumber(j, v)) throw FieldError{"a finite number that fits the field"};
  }
  static void remap(M&, const CopyContext&) {}
};

template <>
struct FieldCodec<std::string> {
  static void load(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError{"a string, not " + jsonKind(j)};
    v = j.get<std::string>();
  }
  static void remap(std::string&, const CopyContext&) {}
};

std::vector<float> readFloats(const nlohmann::json& j, std::size_t minCount, std::size_t maxCount, const char* what);

template <>
struct FieldCodec<Vector2> {
  static void load(Vector2& v, const nlohmann::json& j, LoadContext&) {
    auto f = readFloats(j, 2, 2, "a 2-vector [x, y]");
    v = {f[0], f[1]};
  }
  static void remap(Vector2&, const CopyContext&) {}
};

template <>
struct FieldCodec<Vector3> {
  static void load(Vector3& v, const nlohmann::json& j, LoadContext&) {
    auto f = readFloats(j, 3, 3, "a 3-vector [x, y, z]");
    v = {f[0], f[1], f[2]};
  }
  static void remap(Vector3&, const CopyContext&) {}
};

template <>
struct FieldCodec<Quaternion> {
  static void load(Quaternion& v, const nlohmann::json& j, LoadContext&) {
    auto f = readFloats(j, 3, 3, "Euler angles in degrees [x, y, z]");
    v = Quaternion::Euler(f[0], f[1], f[2]);
  }
  static void remap(Quaternion&, const CopyContext&) {}
};

template <>
struct FieldCodec<Color> {
  static void load(Color& v, const nlohmann::json& j, LoadContext&);
  static void remap(Color&, const CopyContext&) {}
};

template <>
struct FieldCodec<LayerMask> {
  static void load(LayerMask& v, const nlohmann::json& j, LoadContext&);
  static void remap(LayerMask&, const CopyContext&) {}
};

template <>
struct FieldCodec<AnimationCurve> {
  static void load(AnimationCurve& v, const nlohmann::json& j, LoadContext&);
  static void remap(AnimationCurve&, const CopyContext&) {}
};

template <>
struct FieldCodec<Gradient> {
  static void load(Gradient& v, const nlohmann::json& j, LoadContext&);
  static void remap(Gradient&, const CopyContext&) {}
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static void load(std::vector<E>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError{"an array, not " + jsonKind(j)};
    std::vector<E> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<E>::load(out[i], j[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError{"entry " + std::to_string(i) + ": " + e.expected};
      }
    }
    v = std::move(out);
  }
  static void remap(std::vector<E>& v, const CopyContext& ctx) {
    for (auto& e : v) FieldCodec<E>::remap(e, ctx);
  }
};

// References. A path string names an object of the same file; {"template": "asset/path"} names a
// template asset; a typed asset reference is its asset path; null leaves the field unassigned.
template <class T>
struct FieldCodec<Ref<T>> {
  static void load(Ref<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      if (j.is_object() && j.contains("template") && j["template"].is_string()) {
        v = ctx.templateAt(j["template"].get<std::string>());
        return;
      }
      v = objectFor(j, ctx);
    } else if constexpr (std::is_base_of_v<Transform, T>) {
      GameObject* go = objectFor(j, ctx);
      auto* t = dynamic_cast<T*>(go->transform());
      if (!t) throw FieldError{"object '" + j.get<std::string>() + "' to have a " + typeNameOf(typeid(T))};
      v = t;
    } else if constexpr (std::is_base_of_v<Component, T>) {
      GameObject* go = objectFor(j, ctx);
      T* c = go->GetComponent<T>();
      if (!c)
        throw FieldError{"object '" + j.get<std::string>() + "' to have a " + typeNameOf(typeid(T)) + " component"};
      v = c;
    } else {
      if (!j.is_string()) throw FieldError{"an asset path string or null, not " + jsonKind(j)};
      Object* o = ctx.assetAt(typeid(T), j.get<std::string>());
      auto* t = dynamic_cast<T*>(o);
      if (!t) throw FieldError{"asset '" + j.get<std::string>() + "' to be a " + typeNameOf(typeid(T))};
      v = t;
    }
  }
  static void remap(Ref<T>& v, const CopyContext& ctx) {
    if (Object* m = ctx.mapped(v.raw()); m && v.get()) v = static_cast<T*>(m);
  }

 private:
  static GameObject* objectFor(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) throw FieldError{"a path to an object of this file (a string) or null, not " + jsonKind(j)};
    const std::string path = j.get<std::string>();
    GameObject* go = ctx.objectAt(path);
    if (!go) throw FieldError{"a path to an object of this file; there is no object at '" + path + "'"};
    return go;
  }
};

}  // namespace tw
