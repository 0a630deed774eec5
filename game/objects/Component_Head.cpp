/*
 * Builds a head piece by piece over several frames. Start clears leftover children, then launches
 * one of two coroutines by the player's tag; each places a piece, starts its growth as a separate
 * coroutine and waits a gap before the next. The generating flag goes up at the start and drops a
 * frame after the last gap, so it follows the placing of the pieces, not the end of their growth.
 */
#include "game/objects/Component_Head.hpp"

#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Quaternion.hpp"
#include "game/objects/FigureBuild.hpp"

namespace tw {

void Component_Head::Start() {
  const auto& kids = transform()->children();
  for (std::size_t i = 1; i < kids.size(); ++i) world().Destroy(kids[i]->gameObject());
  if (isGeneratingObj) return;
  StartCoroutine(m_MainPlayer->CompareTag("Player_Disk") ? GenerateBody() : GenerateBodyMarble());
}

Coroutine Component_Head::ScaleUpObject(Ref<GameObject> target, Vector3 startScale, Vector3 endScale, float duration) {
  return FigureBuild::scaleUpObject(std::move(target), startScale, endScale, duration);
}

Coroutine Component_Head::GenerateBody() {
  isGeneratingObj = true;
  float offset = 0.0f;
  for (int k = 0; k < m_TotalCount; ++k) {
    // Checked per disk, so a short list still yields its disks first: with 3 templates and a count
    // of 4, the fourth pass throws.
    if (k >= static_cast<int>(m_Prefab.size()))
      throw IndexOutOfRangeException("Component_Head: m_Prefab has " + std::to_string(m_Prefab.size()) +
                                     " templates, m_TotalCount asks for " + std::to_string(m_TotalCount));
    GameObject* disk = Instantiate(m_Prefab[static_cast<std::size_t>(k)].require());
    // Read before the scale is zeroed below, as it is the size the pop-in ends at.
    const Vector3 scale = disk->transform()->localScale();
    disk->transform()->SetParent(transform(), false);
    // Disks line up along local X in steps of 0.075: 0.4439, 0.3689, 0.2939 and so on.
    disk->transform()->setLocalPosition({offset + 0.4439f, 0.0f, 0.0f});
    disk->transform()->setLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    disk->transform()->setLocalScale(Vector3::zero());
    StartCoroutine(ScaleUpObject(disk, Vector3::zero(), scale, FigureBuild::kPopInSeconds));
    offset -= 0.075f;
    co_await seconds(FigureBuild::kPieceGapSeconds);
  }
  co_await nextFrame();
  isGeneratingObj = false;
}

Coroutine Component_Head::GenerateBodyMarble() {
  isGeneratingObj = true;
  const auto& rows = FigureBuild::ballRows();
  float rotatingAngle = 0.0f;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    GameObject* rowObj = world().CreateGameObject(std::to_string(row));
    rowObj->transform()->SetParent(transform(), false);
    FigureBuild::fillRing(*rowObj, *m_MarblePrfab.require(), rows[row], {0.15f, 0.15f, 0.15f},
                          transform()->localPosition());
    rowObj->transform()->setLocalPosition({rows[row].x, 0.0f, 0.0f});
    rowObj->transform()->setLocalRotation(Quaternion::Euler(rotatingAngle, 0.0f, 0.0f));
    // Each ring is turned 10 degrees further about X than the one before: 0, 10, 20.
    rotatingAngle += 10.0f;
    StartCoroutine(ScaleUpObject(rowObj, Vector3::zero(), Vector3::one(), FigureBuild::kPopInSeconds));
    co_await seconds(FigureBuild::kPieceGapSeconds);
  }
  co_await nextFrame();
  isGeneratingObj = false;
}

}  // namespace tw
