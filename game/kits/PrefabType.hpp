#pragma once

#include <string>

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
