/*
 * Turns the main camera's ray through the pointer into press, drag and release calls on the object
 * whose collider was hit. The object hit at the press is remembered and gets the later calls, even
 * when the pointer has left it.
 */
#include "engine/ui/ColliderPointerEvents.hpp"

#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"

namespace tw {

namespace {
template <class F>
void deliver(GameObject& go, F&& f) {
  if (!go.activeInHierarchy()) return;
  World& world = go.world();
  // Indexing: a receiver may add components.
  for (std::size_t i = 0; i < go.components().size(); ++i) {
    Component* c = go.components()[i].get();
    // Checked per component at its turn, so a receiver disabled by an earlier one's callback is
    // skipped.
    if (auto* r = ComponentCast<PointerReceiver>::of(c); r && c->isActiveAndEnabled()) world.guarded([&] { f(*r); });
  }
}
}  // namespace

void ColliderPointerEvents::pointerEvents() {
  InputModule* input = World::current().module<InputModule>();
  if (!input) return;
  if (input->pointerPressedThisFrame()) {
    pressed_ = nullptr;
    if (Camera* cam = Camera::main()) {
      const Ray ray = cam->ScreenPointToRay(input->pointerPosition());
      RaycastHit hit;
      if (Physics::Raycast(ray.origin, ray.direction, hit, cam->farClipPlane))
        if (Collider* col = hit.collider.get()) {
          pressed_ = col->gameObject();
          deliver(*col->gameObject(), [](PointerReceiver& r) { r.OnMouseDown(); });
        }
    }
  } else if (input->pointerHeld()) {
    if (GameObject* go = pressed_.get()) deliver(*go, [](PointerReceiver& r) { r.OnMouseDrag(); });
  }
  // Not an else: a press and release within one frame still delivers OnMouseDown, then OnMouseUp.
  if (input->pointerReleasedThisFrame()) {
    if (GameObject* go = pressed_.get()) deliver(*go, [](PointerReceiver& r) { r.OnMouseUp(); });
    pressed_ = nullptr;
  }
}

}  // namespace tw
