// The level-end staging and the break-apart effects.
#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/objects/ChildDestroyer.hpp"
#include "game/objects/DestroyEffect.hpp"
#include "game/objects/ExplodeEffect.hpp"
#include "game/objects/ParticleScript.hpp"
#include "game/objects/ZU_LevelEndAnimSet.hpp"

namespace tw {

namespace {
// Takes a copy of the child list, so a caller can detach children while looping without disturbing
// the list it walks.
std::vector<GameObject*> childObjects(const Transform& t) {
  std::vector<GameObject*> out;
  for (Transform* c : t.children()) out.push_back(c->gameObject());
  return out;
}
}  // namespace

void ZU_LevelEndAnimSet::Start() {
  std::array<float, 4> s{};
  // One speed is drawn per group, not per child, so children of the same group animate at the same
  // pace.
  for (float& v : s) v = Random::Range(0.3f, 1.0f);
  static const char* const kGroups[4] = {"Up_1", "Up_2", "Up_3", "Up_4"};
  for (GameObject* child : childObjects(*transform())) {
    for (int g = 0; g < 4; ++g) {
      // A match anywhere in the name counts and the first group found wins. A child in no group is
      // left alone, while a matching child must carry an Animator.
      if (child->name().find(kGroups[g]) == std::string::npos) continue;
      Animator* a = child->GetComponent<Animator>();
      if (!a) throwMissingReference(typeid(Animator), false);
      a->SetFloat("speed", s[static_cast<std::size_t>(g)]);
      break;
    }
  }
}

// Waits until the object has no parent, then drops its children as loose falling bodies. Detaching
// empties the child list, so a later frame does not add a second Rigidbody to the same child.
void ChildDestroyer::Update() {
  if (transform()->parent()) return;
  for (GameObject* child : childObjects(*transform())) {
    child->transform()->SetParent(nullptr, true);
    child->AddComponent<Rigidbody>()->useGravity = true;
    world().Destroy(child, 2.0f);
  }
  if (!selfScheduled_) {
    selfScheduled_ = true;
    world().Destroy(gameObject(), 2.0f);
  }
}

void ExplodeEffect::Update() {
  if (transform()->childCount() == 0) return;
  for (GameObject* child : childObjects(*transform())) {
    Rigidbody* rb = child->GetComponent<Rigidbody>();
    if (!rb) throwMissingReference(typeid(Rigidbody), false);
    rb->constraints = RigidbodyConstraints::None;
    // Children stay attached here, so each frame meets them again. The insert succeeds only the
    // first time an id is seen, which keeps the destruction from being booked twice.
    if (scheduled_.insert(child->instanceId()).second) world().Destroy(child, 4.0f);
  }
  if (!selfScheduled_) {
    selfScheduled_ = true;
    // One second longer than the children's 4, so pieces booked in the same frame go before their
    // parent.
    world().Destroy(gameObject(), 5.0f);
  }
}

void DestroyEffect::Start() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) throwMissingReference(typeid(Rigidbody), false);
  const int n = Random::Range(-20, 20);
  // The upward part is fixed at 75 and only the sideways part is random, so pieces fly apart along
  // X while rising alike.
  rb->AddForce({static_cast<float>(n), 75.0f, 0.0f}, ForceMode::Impulse);
}

// Stays idle while parented; the 2 seconds start on the first frame without a parent.
void ParticleScript::Update() {
  if (transform()->parent() || scheduled_) return;
  scheduled_ = true;
  world().Destroy(gameObject(), 2.0f);
}

}  // namespace tw
