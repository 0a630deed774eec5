/*
 * Turns the primary pointer's state into handler calls on UI objects. The canvas set is filled at
 * construction and kept up to date by the component callbacks; a raycast lays those canvases out
 * afresh and searches the nodes from last drawn to first. A press chooses the handlers for the
 * whole gesture and stores them in press_, which move and release then read, so pointerEvents runs
 * the three in that order within a frame.
 */
#include "engine/ui/UiEvents.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"

namespace tw {

namespace {

// The first enabled component implementing I on the way from `go` up to the root.
template <class I>
Component* handlerFor(GameObject* go) {
  // The object itself is tried before its parents, so a press on a button's label reaches the
  // button. A null `go` gives nullptr.
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (ComponentCast<I>::of(c.get()) && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

// The event goes to every enabled handler on the target's object, as the reference engine's event
// system sends it (a scroll view and a listener beside it both see a drag).
template <class I, class F>
void send(World& world, const Ref<Component>& target, F&& call) {
  Component* c = target.get();
  if (!c || !c->isActiveAndEnabled()) return;
  // Handlers are gathered before the first is called, because a call may add or remove components
  // and upset a loop over the object's own list.
  std::vector<Ref<Component>> handlers;
  for (const auto& other : c->gameObject()->components())
    if (ComponentCast<I>::of(other.get()) && other->isActiveAndEnabled()) handlers.emplace_back(other.get());
  for (const Ref<Component>& h : handlers) {
    Component* hc = h.get();
    // A handler called earlier in this loop may have disabled or destroyed this one.
    if (!hc || !hc->isActiveAndEnabled()) continue;
    I* handler = ComponentCast<I>::of(hc);
    if (!handler) continue;
    world.guarded([&] { call(*handler); });
  }
}

}  // namespace

UiEvents::UiEvents(World& world) : world_(world) {
  // Picks up canvases that are already active; later changes come in through
  // componentActiveChanged.
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled()) canvases_.add(c);
}

void UiEvents::componentActiveChanged(Component& c, bool active) {
  if (auto* canvas = ComponentCast<Canvas>::of(&c)) {
    if (active)
      canvases_.add(canvas);
    else
      canvases_.remove(canvas);
  }
}

void UiEvents::componentDestroyed(Component& c) {
  if (auto* canvas = ComponentCast<Canvas>::of(&c)) canvases_.remove(canvas);
}

const std::vector<UiNode>& UiEvents::layout() {
  layoutUi(canvases_.items(), nodes_);
  return nodes_;
}

GameObject* UiEvents::raycast(Vector2 screen) {
  const auto& nodes = layout();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    // The clip is half-open: with x0 = 0 and x1 = 100, a point at 99.5 is inside and one at 100 is
    // not.
    if (it->clipped &&
        !(screen.x >= it->clip.x0 && screen.x < it->clip.x1 && screen.y >= it->clip.y0 && screen.y < it->clip.y1))
      continue;
    // One enabled raycast-target graphic is enough; objects without one let the pointer through to
    // what lies beneath.
    bool target = false;
    for (Graphic* g : it->object->GetComponents<Graphic>())
      if (g->raycastTarget && g->enabled()) target = true;
    if (!target) continue;
    // The point is taken back into the node's own space, so turned or scaled widgets are tested
    // against their plain rectangle.
    if (it->rect.Contains(it->toScreen.inverse().apply(screen))) return it->object;
  }
  return nullptr;
}

bool UiEvents::IsPointerOverGameObject() {
  const InputModule* input = world_.module<InputModule>();
  return input && raycast(input->pointerPosition()) != nullptr;
}

void UiEvents::pointerEvents() {
  const InputModule* input = world_.module<InputModule>();
  if (!input) return;
  const Vector2 pos = input->pointerPosition();
  if (input->pointerPressedThisFrame()) press(pos);
  // This runs in the release frame too, so the last stretch of movement reaches the drag handler
  // before OnEndDrag. A press and release within one frame pass through all three steps and can
  // still click.
  if (press_.active && (input->pointerHeld() || input->pointerReleasedThisFrame())) move(pos);
  if (input->pointerReleasedThisFrame() && press_.active) release(pos);
}

void UiEvents::press(Vector2 pos) {
  press_ = {};
  press_.active = true;
  press_.last = pos;
  GameObject* hit = raycast(pos);
  PointerEventData& e = press_.data;
  e.position = e.pressPosition = pos;
  e.pointerCurrentRaycast = hit;
  // A press on nothing stays active but without handlers, so dragging it onto a widget later sends
  // that widget nothing.
  if (!hit) return;
  press_.click = handlerFor<IPointerClickHandler>(hit);
  press_.drag = handlerFor<IDragHandler>(hit);
  if (!press_.drag) press_.drag = handlerFor<IBeginDragHandler>(hit);
  press_.eligibleForClick = true;
  if (Component* down = handlerFor<IPointerDownHandler>(hit)) {
    press_.pressed = down;
    e.pointerPress = down->gameObject();
    send<IPointerDownHandler>(world_, press_.pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  } else if (press_.click) {
    // With no press handler on the way up, the click handler counts as the pressed one. If it also
    // takes the drag, move sees the same component and leaves the click possible.
    press_.pressed = press_.click;
    e.pointerPress = press_.click->gameObject();
  }
}

void UiEvents::move(Vector2 pos) {
  PointerEventData& e = press_.data;
  e.delta = pos - press_.last;
  e.position = pos;
  press_.last = pos;
  if (!press_.drag) return;
  if (!press_.dragging) {
    // With a threshold of 10, stops at 4 and 9 pixels from the press send nothing; reaching 12
    // starts the drag with a delta of 12, not 3.
    if ((pos - e.pressPosition).magnitude() < dragThreshold) return;
    press_.dragging = true;
    e.dragging = true;
    // The drag starts where the press did, so the first drag step covers the whole threshold.
    e.delta = pos - e.pressPosition;
    if (press_.pressed.get() != press_.drag.get()) {
      // Another handler takes over: the pressed widget is let go and will not be clicked.
      send<IPointerUpHandler>(world_, press_.pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      press_.pressed = nullptr;
      press_.eligibleForClick = false;
      e.pointerPress = nullptr;
    }
    send<IBeginDragHandler>(world_, press_.drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
  }
  // A pointer held still sends no OnDrag, though the drag goes on.
  if (e.delta.x != 0 || e.delta.y != 0) send<IDragHandler>(world_, press_.drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void UiEvents::release(Vector2 pos) {
  PointerEventData& e = press_.data;
  e.position = pos;
  // The release is sent before the raycast, so the click is judged by the UI as OnPointerUp leaves
  // it.
  send<IPointerUpHandler>(world_, press_.pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* under = raycast(pos);
  e.pointerCurrentRaycast = under;
  // The handlers are compared, not the objects hit: pressing a button's label and letting go on
  // its frame still clicks.
  Component* clickUnder = under ? handlerFor<IPointerClickHandler>(under) : nullptr;
  if (press_.eligibleForClick && clickUnder && clickUnder == press_.click.get())
    send<IPointerClickHandler>(world_, press_.click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (press_.dragging) send<IEndDragHandler>(world_, press_.drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  // `e` refers into press_, so the reset has to follow the last send.
  press_ = {};
}

bool EventSystem::IsPointerOverGameObject() {
  if (!World::hasCurrent()) return false;
  UiEvents* ui = World::current().module<UiEvents>();
  return ui && ui->IsPointerOverGameObject();
}

}  // namespace tw
