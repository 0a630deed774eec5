#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/render/Sprite.hpp"
#include "platform/painting/PaintTool.hpp"

namespace tw {

// Shows which paint control is in use, at a glance: while the setting it stands for (the colour
// of the palette swatch it sits on, a tool, a brush size) is the current one, the control wears
// a ring, a dark band with a white one inside it that reads on every colour, and stands raised,
// a little larger than its neighbours.
class ChosenMark : public Component {
 public:
  enum class Setting { Color, Tool, BrushSize };

  Setting setting = Setting::Color;  // Color: the colour of the PaletteColor beside this
  PaintTool tool = PaintTool::Brush;
  float brushSize = 0.0f;
  float raisedScale = 1.1f;

  // The ring's bands, in canvas units, inside the control's edge.
  static constexpr int kDarkBand = 6;
  static constexpr int kLightBand = 4;

  void Start() override;
  void Update() override;

  [[nodiscard]] bool chosen() const;
  // The ring, made at start: shown while the control is chosen.
  [[nodiscard]] GameObject* ring() const { return ring_.get(); }

 private:
  void show(bool on);

  Ref<GameObject> ring_;
  std::unique_ptr<Sprite> ringSprite_;
  Vector3 restScale_{1.0f, 1.0f, 1.0f};
  std::optional<bool> shown_;
};

template <>
struct EnumNames<ChosenMark::Setting> {
  static constexpr bool flags = false;
  static constexpr EnumName<ChosenMark::Setting> table[] = {{"Color", ChosenMark::Setting::Color},
                                                            {"Tool", ChosenMark::Setting::Tool},
                                                            {"BrushSize", ChosenMark::Setting::BrushSize}};
};

}  // namespace tw
