#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Matrix4x4.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

class RenderTexture;

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  [[nodiscard]] Vector3 GetPoint(float d) const { return origin + direction * d; }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr bool flags = false;
  static constexpr EnumName<CameraClearFlags> table[] = {{"Skybox", CameraClearFlags::Skybox},
                                                         {"SolidColor", CameraClearFlags::SolidColor},
                                                         {"Depth", CameraClearFlags::Depth},
                                                         {"Nothing", CameraClearFlags::Nothing}};
};

// A perspective camera looking along its object's forward axis. The main camera is the enabled
// camera on an active object tagged "MainCamera".
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  Ref<RenderTexture> targetTexture;  // none: the screen
  float depth = 0.0f;                // cameras draw in increasing depth, later ones over earlier ones

  static Camera* main();

  // Pixel size of what the camera draws into: its target texture, or the screen.
  [[nodiscard]] int pixelWidth() const;
  [[nodiscard]] int pixelHeight() const;
  [[nodiscard]] float aspect() const;

  // Pixels with y up from the bottom; z is the depth in front of the camera, in world units.
  [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
  [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  [[nodiscard]] Ray ScreenPointToRay(const Vector2& screen) const;
  [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
  [[nodiscard]] Matrix4x4 projectionMatrix() const;

  // Draws this camera now into its target texture (or the screen picture), outside the frame's
  // own drawing; does nothing in a world without the drawing module.
  void Render();
};

}  // namespace tw
