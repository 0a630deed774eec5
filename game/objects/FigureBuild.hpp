#pragma once

#include <vector>

#include "engine/core/Coroutine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// Shared by the figure builders: the pop-in of one piece and the ring rows of a marble barrel or
// ball.
namespace FigureBuild {

// Every build grows its pieces over this long and waits this long between pieces.
inline constexpr float kPopInSeconds = 0.05f;
inline constexpr float kPieceGapSeconds = 0.01f;

// One ring of marbles: the row object sits at `x` along the part's X axis; its marbles lie on a
// circle of radius `r` in the row's YZ plane.
struct RingRow {
  float x = 0.0f;
  float r = 0.0f;
  int count = 0;
};

// The ten rows of the trunk barrel (88 marbles).
[[nodiscard]] const std::vector<RingRow>& barrelRows();
// The thirteen rows of the head ball (130 marbles).
[[nodiscard]] const std::vector<RingRow>& ballRows();

// Grows `target`'s local scale from `start` to `end` over `duration`, one step per frame; a
// target destroyed meanwhile is skipped.
Coroutine scaleUpObject(Ref<GameObject> target, Vector3 start, Vector3 end, float duration);

// Fills a row object with its ring of marble copies, each turned to face along `facing` (no turn
// when it is zero).
void fillRing(GameObject& row, GameObject& marbleTemplate, const RingRow& ring, const Vector3& marbleScale,
              const Vector3& facing);

}  // namespace FigureBuild

}  // namespace tw
