#pragma once

#include <string>

#include "engine/core/EnumNames.hpp"

namespace tw {

// The kinds of pooled objects; the member names are used in holder names and error texts.
enum class PrefabType : int {
  None = 0,
  Birds = 1,
  Sphere = 2,
  Capsule = 3,
  Cylinder = 4,
  Bullet = 5,
  EnemyBullet = 6,
  FeverBullet = 7
};

inline constexpr int kPrefabTypeCount = 8;

template <>
struct EnumNames<PrefabType> {
  static constexpr bool flags = false;
  static constexpr EnumName<PrefabType> table[] = {{"None", PrefabType::None},
                                                   {"Birds", PrefabType::Birds},
                                                   {"Sphere", PrefabType::Sphere},
                                                   {"Capsule", PrefabType::Capsule},
                                                   {"Cylinder", PrefabType::Cylinder},
                                                   {"Bullet", PrefabType::Bullet},
                                                   {"EnemyBullet", PrefabType::EnemyBullet},
                                                   {"FeverBullet", PrefabType::FeverBullet}};
};

// The member's name as written ("Bullet"); a value outside the list prints as its number.
[[nodiscard]] inline std::string prefabTypeName(PrefabType kind) {
  switch (kind) {
    case PrefabType::None:
      return "None";
    case PrefabType::Birds:
      return "Birds";
    case PrefabType::Sphere:
      return "Sphere";
    case PrefabType::Capsule:
      return "Capsule";
    case PrefabType::Cylinder:
      return "Cylinder";
    case PrefabType::Bullet:
      return "Bullet";
    case PrefabType::EnemyBullet:
      return "EnemyBullet";
    case PrefabType::FeverBullet:
      return "FeverBullet";
  }
  return std::to_string(static_cast<int>(kind));
}

}  // namespace tw
