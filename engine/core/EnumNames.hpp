#pragma once

namespace tw {

template <class E>
struct EnumName {
  const char* name;
  E value;
};

// The names of an enum's values, as content files give them and error messages list them.
// Specialised once per enum, beside the enum:
//
//   template <>
//   struct EnumNames<LightType> {
//     static constexpr bool flags = false;  // true: a bit set, whose names combine
//     static constexpr EnumName<LightType> table[] = {{"Spot", LightType::Spot}, ...};
//   };
//
// Left undefined, so that a scene field of an enum without names does not compile.
template <class E>
struct EnumNames;

}  // namespace tw
