/*
 * Builds one part of a figure from small pieces that pop in one after another, and drops them when
 * the part's collider is switched off. Start clears the children the part came with, then
 * chooseBuild picks one of three coroutines by the tags of the part and the player. During play
 * Update compares the collider with the live children: enabled and bare means build, disabled and
 * filled means fall apart. isGeneratingObj spans a whole build, so that Update can't start a
 * second one over it.
 */
#include "game/objects/ZU_ComponentModel.hpp"

#include <vector>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/level/Player.hpp"
#include "game/level/PlayerCenterOnGround.hpp"
#include "game/level/SlidingControls.hpp"
#include "game/objects/FigureBuild.hpp"

namespace tw {

namespace {
bool isDiskPlayer(const Ref<GameObject>& p) { return p->CompareTag("Player_Disk"); }

// The children that are not already on their way out.
std::vector<GameObject*> liveChildren(const Transform& t) {
  // Returns a copy, so callers may detach or destroy children while looping over it. A piece
  // already asked to go is left out, or Update would take an emptied part for a built one.
  std::vector<GameObject*> out;
  for (Transform* c : t.children())
    if (!c->gameObject()->destroyRequested()) out.push_back(c->gameObject());
  return out;
}
}  // namespace

void ZU_ComponentModel::Start() {
  for (GameObject* c : liveChildren(*transform())) world().Destroy(c);
  // Update uses m_Collider without a null check, so the part must carry a collider.
  m_Collider = GetComponent<Collider>();
  chooseBuild();
}

void ZU_ComponentModel::chooseBuild() {
  if (isGeneratingObj) return;
  if (CompareTag("COMP_Body") || CompareTag("COMP_CenterBase"))
    StartCoroutine(isDiskPlayer(m_MainPlayer) ? GenerateBody() : GenerateBodyMarble());
  else
    StartCoroutine(GenerateParts());
}

void ZU_ComponentModel::Update() {
  if (!Player::m_IS_GAME_PLAYING) return;
  const bool hasChildren = !liveChildren(*transform()).empty();
  // If the collider goes off in mid-build, the coroutine keeps adding pieces and later Updates
  // drop them too; a rebuild waits until that build has ended.
  if (m_Collider->enabled() && !hasChildren)
    chooseBuild();
  else if (!m_Collider->enabled() && hasChildren)
    fallApart();
}

// The pieces tumble away under physics and vanish.
void ZU_ComponentModel::fallApart() {
  for (GameObject* piece : liveChildren(*transform())) {
    // Once detached, a piece no longer counts as a child, so the part can be rebuilt while the old
    // pieces are still tumbling.
    piece->transform()->SetParent(nullptr, true);
    auto* rb = piece->AddComponent<Rigidbody>();
    rb->useGravity = true;
    world().Destroy(piece, 2.0f);
  }
}

Coroutine ZU_ComponentModel::ScaleUpObject(Ref<GameObject> target, Vector3 startScale, Vector3 endScale,
                                           float duration) {
  return FigureBuild::scaleUpObject(std::move(target), startScale, endScale, duration);
}

Coroutine ZU_ComponentModel::GenerateBody() {
  isGeneratingObj = true;
  float offset = 0.0f;
  m_DisktoProcess = m_TotalCount;
  const bool centre = CompareTag("COMP_CenterBase");
  for (int k = 0; k < m_DisktoProcess; ++k) {
    GameObject* disk = Instantiate(m_Prefab.require());
    if (auto* ground = disk->GetComponent<PlayerCenterOnGround>()) ground->m_MainPlayer = m_MainPlayer;
    // The prefab's own scale is read before it is zeroed below, since it is the size the pop-in
    // grows to.
    const Vector3 scale = disk->transform()->localScale();
    disk->transform()->SetParent(transform(), false);
    // Disks lie along local X, 0.1 apart: the third trunk disk sits at -0.529 + 0.2 = -0.329.
    disk->transform()->setLocalPosition(centre ? Vector3{offset - 2.23f, 0.0f, 0.0f}
                                               : Vector3{offset - 0.529f, 0.2f, 0.0f});
    disk->transform()->setLocalRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    offset += 0.1f;
    disk->transform()->setLocalScale(Vector3::zero());
    StartCoroutine(ScaleUpObject(disk, Vector3::zero(), scale, FigureBuild::kPopInSeconds));
    co_await seconds(FigureBuild::kPieceGapSeconds);
  }
  co_await nextFrame();
  isGeneratingObj = false;
}

Coroutine ZU_ComponentModel::GenerateParts() {
  isGeneratingObj = true;
  float offset = 0.0f;
  const bool disk = isDiskPlayer(m_MainPlayer);
  const bool legs = CompareTag("COMP_LeftLowerLeg") || CompareTag("COMP_RightLowerLeg") ||
                    CompareTag("COMP_LeftUpperLeg") || CompareTag("COMP_RightUpperLeg");
  const bool upperArms = CompareTag("COMP_LeftUpperHand") || CompareTag("COMP_RightUpperHand");
  const bool lowerArms = CompareTag("COMP_LeftLowerHand") || CompareTag("COMP_RightLowerHand");
  if (disk) {
    m_DisktoProcess = m_TotalCount;
  } else if (legs) {
    // With a total of 20, a marble leg or lower arm gets 8 pieces and an upper arm 10. A total of
    // 5 or less leaves legs and lower arms with none.
    m_DisktoProcess = m_TotalCount / 2 - 2;
    // Building a marble leg also resets the rotation of the whole player, not just of this part.
    m_MainPlayer->transform()->setRotation(Quaternion::identity());
  } else if (upperArms) {
    m_DisktoProcess = m_TotalCount / 2;
  } else if (lowerArms) {
    m_DisktoProcess = m_TotalCount / 2 - 2;
  }  // any other part keeps the count it had
  const bool marblePlayer = m_MainPlayer->CompareTag("Player_Marble");
  // Height of the first piece; upper legs share -0.8 with the upper arms. In a marble lower arm
  // the third piece sits at -1.1 + 2 * 0.338 = -0.424.
  const float base = (CompareTag("COMP_LeftLowerLeg") || CompareTag("COMP_RightLowerLeg")) ? -1.41f
                     : lowerArms                                                           ? -1.1f
                                                                                           : -0.8f;
  for (int k = 0; k < m_DisktoProcess; ++k) {
    GameObject* piece = Instantiate(m_Prefab.require());
    // Only the last piece of a marble limb keeps its end cap.
    if (marblePlayer && k + 1 != m_DisktoProcess) world().Destroy(piece->transform()->GetChild(0)->gameObject());
    // Only the height comes from the prefab; x and z grow to 1 whatever the prefab had.
    const float scaleY = piece->transform()->localScale().y;
    piece->transform()->SetParent(transform(), false);
    piece->transform()->setLocalPosition({0.0f, offset + base, 0.0f});
    // Every second piece is turned by 30 degrees, so neighbours in the column don't line up.
    piece->transform()->setLocalRotation(k % 2 == 1 ? Quaternion::Euler(0.0f, 30.0f, 0.0f) : Quaternion::identity());
    piece->transform()->setLocalScale(Vector3::zero());
    StartCoroutine(ScaleUpObject(piece, Vector3::zero(), {1.0f, scaleY, 1.0f}, FigureBuild::kPopInSeconds));
    offset += disk ? 0.138f : 0.338f;
    co_await seconds(FigureBuild::kPieceGapSeconds);
  }
  co_await nextFrame();
  isGeneratingObj = false;
}

// Each row is an empty object filled with a ring of marbles, so a single scaling pops in the whole
// ring.
Coroutine ZU_ComponentModel::GenerateBodyMarble() {
  isGeneratingObj = true;
  const auto& rows = FigureBuild::barrelRows();
  float rotatingAngle = 0.0f;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    GameObject* rowObj = world().CreateGameObject(std::to_string(row));
    const Vector3 scale = rowObj->transform()->localScale();
    rowObj->transform()->SetParent(transform(), false);
    FigureBuild::fillRing(*rowObj, *m_MarblePrfab.require(), rows[row], {0.4f, 0.4f, 0.2f},
                          transform()->localPosition());
    rowObj->transform()->setLocalPosition({rows[row].x, 0.0f, 0.0f});
    rowObj->transform()->setLocalRotation(Quaternion::Euler(rotatingAngle, 0.0f, 0.0f));
    // Each ring is turned 10 degrees further about X than the one before: the fourth stands at 30.
    rotatingAngle += 10.0f;
    StartCoroutine(ScaleUpObject(rowObj, Vector3::zero(), scale, FigureBuild::kPopInSeconds));
    co_await seconds(FigureBuild::kPieceGapSeconds);
  }
  co_await nextFrame();
  isGeneratingObj = false;
}

}  // namespace tw
