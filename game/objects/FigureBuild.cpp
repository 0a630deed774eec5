/*
 * Builds marble figures from rings: the two tables give each ring's place, radius and marble
 * count, fillRing turns one table row into marble copies under a row object, and scaleUpObject
 * grows a finished piece over several frames. The tables are built on first use and then shared by
 * reference, so callers read them and never change them.
 */
#include "game/objects/FigureBuild.hpp"

#include <algorithm>
#include <cmath>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"

namespace tw::FigureBuild {

namespace {
// The profile is computed in single precision with this pi, as the rows were designed with it.
constexpr float kPi = 3.1415927f;
}  // namespace

const std::vector<RingRow>& barrelRows() {
  static const std::vector<RingRow> rows = [] {
    const int counts[19] = {10, 10, 10, 10, 10, 9, 9, 8, 8, 4, 15, 18, 18, 18, 18, 14, 7, 4, 2};
    std::vector<RingRow> out;
    for (int i = 0; i < 10; ++i) {  // only the first ten rows of the table are built
      // Angles run from 36 to 144 degrees in steps of 12, which cuts off both ends of the barrel.
      // Row 0 gives x = 0.75 * cos 36 = 0.61 and r = 0.8 * sin 36 + 0.25 = 0.72; row 9 mirrors
      // that x but has no bonus, so r = 0.47.
      const float theta = static_cast<float>(i + 3) * kPi * 2.0f / 30.0f;
      const float bonus = i == 0 ? 0.25f : i == 1 ? 0.15f : i == 2 ? 0.1f : 0.0f;
      out.push_back({0.75f * std::cos(theta), 0.8f * std::sin(theta) + bonus, counts[i]});
    }
    return out;
  }();
  return rows;
}

const std::vector<RingRow>& ballRows() {
  static const std::vector<RingRow> rows = [] {
    const int counts[13] = {2, 4, 10, 14, 14, 14, 14, 14, 14, 14, 10, 4, 2};
    std::vector<RingRow> out;
    for (int i = 0; i < 13; ++i) {
      // Steps of 15 degrees cover a half circle from pole to pole: i = 0 gives x = 0.57 with r =
      // 0, i = 6 the widest ring, and i = 12 x = -0.57.
      const float theta = static_cast<float>(i) * kPi * 2.0f / 24.0f;
      out.push_back({0.57f * std::cos(theta), 0.57f * std::sin(theta), counts[i]});
    }
    return out;
  }();
  return rows;
}

Coroutine scaleUpObject(Ref<GameObject> target, Vector3 start, Vector3 end, float duration) {
  float t = 0.0f;
  while (t < duration) {
    t += Time::deltaTime();
    // The reference is resolved again after every wait, because the target may be destroyed
    // between frames. The clamp keeps a long last frame from growing it past `end`.
    if (GameObject* go = target.get())
      go->transform()->setLocalScale(start + (end - start) * std::clamp(t / duration, 0.0f, 1.0f));
    co_await nextFrame();
  }
  if (GameObject* go = target.get()) go->transform()->setLocalScale(end);
}

void fillRing(GameObject& row, GameObject& marbleTemplate, const RingRow& ring, const Vector3& marbleScale,
              const Vector3& facing) {
  const Quaternion turn =
      facing.sqrMagnitude() > 0.0f ? Quaternion::LookRotation(facing, Vector3::up()) : Quaternion::identity();
  for (int j = 0; j < ring.count; ++j) {
    // Dividing by the count leaves the last marble one step short of the first: four marbles sit
    // at 0, 90, 180 and 270 degrees. A count of zero never reaches the division.
    const float phi = static_cast<float>(j) * 2.0f * kPi / static_cast<float>(ring.count);
    GameObject* m = Instantiate(&marbleTemplate, row.transform());
    m->transform()->setLocalPosition({0.0f, ring.r * std::cos(phi), ring.r * std::sin(phi)});
    m->transform()->setLocalScale(marbleScale);
    m->transform()->setLocalRotation(turn);
  }
}

}  // namespace tw::FigureBuild
