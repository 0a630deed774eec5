// The trigger zones and collectibles of the courses.
#include <charconv>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/level/Player.hpp"
#include "game/objects/BOX_Controller.hpp"
#include "game/objects/BodyContact.hpp"
#include "game/objects/ColorBox.hpp"
#include "game/objects/DickCollectScript.hpp"
#include "game/objects/OpponentPlayer.hpp"
#include "game/objects/PlayerController.hpp"
#include "game/objects/ZU_FrisbieDisk.hpp"
#include "game/objects/ZU_TM_BlockSet.hpp"

namespace tw {

namespace {
bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

// ---- ColorBox

int ColorBox::colorIndex(int level) { return level % 10 == 0 ? 9 : (level - 1) % 10; }

void ColorBox::Start() {
  // Colours repeat every ten levels: level 1 gives index 0, level 10 gives 9 and level 11 gives 0
  // again.
  const int i = colorIndex(Player::m_LEVEL_INDEX);
  // A list of fewer than ten colours fails only at the levels that reach past its end, so a short
  // list can go unnoticed at level 1.
  if (i < 0 || i >= static_cast<int>(m_Color.size()))
    throw IndexOutOfRangeException("ColorBox: no colour " + std::to_string(i) + " in m_Color of " +
                                   std::to_string(m_Color.size()));
  m_ColorMaterial->color = m_Color[static_cast<std::size_t>(i)];
}

void ColorBox::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Disk")) return;
  if (auto* r = other.gameObject()->GetComponent<MeshRenderer>()) r->material = m_ColorMaterial;
}

// ---- DickCollectScript

void DickCollectScript::Start() {
  for (Transform* c : transform()->children())
    if (!startsWith(c->gameObject()->name(), "FruitCrown")) c->gameObject()->SetActive(false);
}

void DickCollectScript::OnTriggerEnter(Collider& other) {
  // isShown lets only the first disk collect the fruit; a second one entering before the object is
  // gone does nothing.
  if (isShown || !other.gameObject()->CompareTag("Disk")) return;
  isShown = true;
  static const char* const kMessages[3] = {"+ Vitamin A", "+ Vitamin C", "+ Vitamin E"};
  const int n = Random::Range(0, 3);
  FloatingText::instance->InitializeScriptableText(0, transform()->position(), kMessages[n]);
  world().Destroy(gameObject());
}

// ---- BodyContact

void BodyContact::OnTriggerEnter(Collider& other) {
  if (other.gameObject()->CompareTag("End")) world().Destroy(other.gameObject());
}

// ---- BOX_Controller

void BOX_Controller::Start() { m_MaxValue = std::stoi(label->text); }

// Start read m_MaxValue from the label, which must therefore begin with a whole number or stoi
// throws. PlayerController adds 5 per hammer strike: a label of 12 goes to 7, then 2, and the
// third strike brings 15, which destroys the box.
void BOX_Controller::Update() {
  if (m_CurrentValue >= m_MaxValue) world().Destroy(gameObject());
  label->text = std::to_string(m_MaxValue - m_CurrentValue);
}

// ---- PlayerController

void PlayerController::Start() {
  m_Animator = GetComponent<Animator>();
  m_Animator->SetBool("IsIdle", true);
}

void PlayerController::Update() {
  // Nothing in this class clears isHammerActivated, so after the first box touched Update leaves
  // the animator to the collision handlers.
  if (!Player::m_IS_GAME_PLAYING || isHammerActivated) return;
  m_Animator->SetBool("IsIdle", false);
  m_Animator->SetBool("IsBehind", false);
  m_Animator->SetBool("IsRun", true);
}

// Touching a box with any collider starts the hammer animation, but only a contact made by the
// collider tagged HAMMER counts as a strike.
void PlayerController::OnCollisionEnter(const Collision& c) {
  const bool box = c.gameObject->CompareTag("BOX");
  if (box) {
    m_Animator->SetBool("IsHammer", true);
    isHammerActivated = true;
  }
  // The collision is reported for the whole body, so the first contact point tells which of its
  // own colliders did the touching.
  const Collider* mine = c.GetContact(0).thisCollider;
  if (mine && mine->gameObject()->CompareTag("HAMMER") && box) {
    Debug::Log("myCollider " + mine->gameObject()->name());
    m_Animator->SetBool("IsHammer", true);
    if (auto* target = c.gameObject->GetComponent<BOX_Controller>()) target->m_CurrentValue += 5;
  }
}

// Update no longer sets the run flags once the hammer is activated, so leaving a box has to set
// them here.
void PlayerController::OnCollisionExit(const Collision& c) {
  if (!c.gameObject->CompareTag("BOX")) return;
  m_Animator->SetBool("IsIdle", false);
  m_Animator->SetBool("IsBehind", false);
  m_Animator->SetBool("IsRun", true);
}

// ---- ZU_TM_BlockSet

void ZU_TM_BlockSet::FixedUpdate() {
  if (!Player::m_IS_GAME_PLAYING || objectName() != "Push_Rollar") return;
  const Vector3 p = transform()->localPosition();
  transform()->setLocalPosition({0.0f, p.y, p.z});
}

void ZU_TM_BlockSet::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Block_Set")) return;
  // Kept for OnTriggerStay: a block at z 12 entering a carrier at z 10 stores 2, and when the
  // carrier reaches 15 the block is put at 17. Its x and y stay its own.
  offsetZ = other.transform()->position().z - transform()->position().z;
}

void ZU_TM_BlockSet::OnTriggerStay(Collider& other) {
  if (!other.gameObject()->CompareTag("Block_Set")) return;
  const Vector3 p = other.transform()->position();
  other.transform()->setPosition({p.x, p.y, transform()->position().z + offsetZ});
}

// ---- ZU_FrisbieDisk

int ZU_FrisbieDisk::coinValue(const std::string& name) {
  int v = 0;
  const char* first = name.data();
  const char* last = first + name.size();
  if (first != last && *first == '+') ++first;  // a leading sign is allowed, as a whole-number parse does
  // from_chars takes no leading plus, hence the skip above. "+25" gives 25, while "25b", an empty
  // name or a number too large for an int gives 0.
  const auto [end, ec] = std::from_chars(first, last, v);
  return (ec == std::errc() && end == last && first != last) ? v : 0;
}

void ZU_FrisbieDisk::Start() {
  is_Collided = false;
  m_rigidBody = GetComponent<Rigidbody>();
}

// The touch is only noted here and stays noted, so the disk may roll on and settle elsewhere;
// Update does the paying.
void ZU_FrisbieDisk::OnCollisionStay(const Collision& c) {
  if (c.gameObject->CompareTag("LevelComplete")) is_Collided = true;
}

void ZU_FrisbieDisk::Update() {
  // The disk stays in the world for five seconds after paying, and isDone keeps the later frames
  // from paying again.
  if (!is_Collided || isDone || !m_rigidBody->IsSleeping()) return;
  Player::isLevelCompletePlatformEnabled = true;
  Player::m_LEVEL_COMPLETED = true;
  isDone = true;
  Player::m_CoinScoreValue = Player::addSaturating(Player::m_CoinScoreValue, coinValue(objectName()));
  world().Destroy(gameObject(), 5.0f);
  FloatingText::instance->InitializeScriptableText(2, transform()->position(),
                                                   std::to_string(Player::m_CoinScoreValue) + " coins collected.");
}

// ---- OpponentPlayer

void OpponentPlayer::OnCollisionEnter(const Collision& c) {
  // The constraints are assigned, not added to, so whatever the body had frozen before is replaced
  // by the Z rotation alone.
  if (c.gameObject->CompareTag("Player"))
    if (auto* rb = c.gameObject->GetComponent<Rigidbody>()) rb->constraints = RigidbodyConstraints::FreezeRotationZ;
  // This test stands apart from the one above: an angry opponent that hits the player both pins
  // the player's rotation and vanishes.
  if (startsWith(objectName(), "OpponentPlayerAngry") && !startsWith(c.gameObject->name(), "escalator_"))
    world().Destroy(gameObject());
}

}  // namespace tw
