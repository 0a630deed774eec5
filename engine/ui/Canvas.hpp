#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/render/Rect.hpp"

namespace tw {

enum class RenderMode { ScreenSpaceOverlay = 0 };

// How a canvas with a reference resolution follows the screen: blending width and height by
// matchWidthOrHeight, or the smaller of the two ratios (Shrink), so a layout made for the
// reference fits whole on a screen taller or wider than it.
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Shrink = 1 };

template <>
struct EnumNames<RenderMode> {
  static constexpr bool flags = false;
  static constexpr EnumName<RenderMode> table[] = {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay}};
};

template <>
struct EnumNames<ScreenMatchMode> {
  static constexpr bool flags = false;
  static constexpr EnumName<ScreenMatchMode> table[] = {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                        {"Shrink", ScreenMatchMode::Shrink}};
};

// The root of a UI drawn over the cameras (screen-space overlay). Its widgets are laid out in
// canvas units: screen pixels divided by the scale factor, which follows the screen's size
// against a reference resolution (when one is set) as a scaler would: blending between matching
// width (0) and height (1) in log space, or shrinking to fit (ScreenMatchMode). Canvases draw in
// increasing sortingOrder; a canvas inside another canvas is part of that one.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  Vector2 referenceResolution{0.0f, 0.0f};  // zero: one canvas unit is one pixel
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;

  [[nodiscard]] float scaleFactor() const;
  // The whole canvas in its own space (centre at the origin), canvas units.
  [[nodiscard]] Rect canvasRect() const;
  // No enabled canvas above this one.
  [[nodiscard]] bool isRootCanvas() const;
  // The nearest enabled canvas at or above an object, or nullptr.
  [[nodiscard]] static Canvas* of(const GameObject* go);

  // Puts a root canvas's transform where the overlay is: the screen centre, scaled, so that
  // world positions of widgets read as screen pixels.
  void placeRoot();

  void Awake() override { placeRoot(); }
  void OnEnable() override { placeRoot(); }
};

}  // namespace tw
