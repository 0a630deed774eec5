#pragma once

#include <functional>

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/render/Rect.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace tw {

class RectTransform;

// A scroll view: dragging moves `content` inside the viewport (the given one, else this object's
// rectangle) along the enabled axes. Elastic lets the content be pulled past its ends with
// resistance and springs back on release; Clamped stops it at the ends; Unrestricted never
// stops it. With inertia the content keeps moving after a flick, slowing down at
// decelerationRate (the fraction of speed left after one second).
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;
  Vector2 velocity;                             // canvas units per second
  std::function<void(Vector2)> onValueChanged;  // normalized position after each change

  [[nodiscard]] bool dragging() const noexcept { return dragging_; }
  // 0 at the left or bottom end, 1 at the right or top end.
  [[nodiscard]] Vector2 normalizedPosition() const;
  void setNormalizedPosition(Vector2 p);
  [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float v);
  [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float v);
  void StopMovement() { velocity = {}; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  [[nodiscard]] RectTransform* view() const;
  // Content and viewport rectangles in the viewport's space.
  [[nodiscard]] Rect viewBounds() const;
  [[nodiscard]] Rect contentBounds() const;
  // How far the content at `delta` from where it is now must move to be back inside.
  [[nodiscard]] Vector2 offsetFor(Vector2 delta) const;
  void setContentPosition(Vector2 p);
  [[nodiscard]] float pixelsPerUnit() const;

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  bool hasPrevious_ = false;
};

template <>
struct EnumNames<ScrollRect::MovementType> {
  static constexpr bool flags = false;
  static constexpr EnumName<ScrollRect::MovementType> table[] = {
      {"Unrestricted", ScrollRect::MovementType::Unrestricted},
      {"Elastic", ScrollRect::MovementType::Elastic},
      {"Clamped", ScrollRect::MovementType::Clamped}};
};

}  // namespace tw
