/*
 * Converts points between world space and the pixels of the camera's target, builds the matching
 * matrices, and passes a draw request to the drawing module. The pixel size is read afresh from
 * the target texture or the screen on each call, and aspect, projection and both point conversions
 * follow from it, so a resized target needs no update here. The conversions work from position and
 * rotation alone, so scale plays no part in them either.
 */
#include "engine/render/Camera.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/RenderTexture.hpp"

namespace tw {

Camera* Camera::main() {
  for (Camera* c : World::current().FindObjectsOfType<Camera>())
    if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

int Camera::pixelWidth() const {
  if (RenderTexture* t = targetTexture.get()) return t->width();
  return world().screen().width;
}

int Camera::pixelHeight() const {
  if (RenderTexture* t = targetTexture.get()) return t->height();
  return world().screen().height;
}

float Camera::aspect() const {
  const int h = pixelHeight();
  // A target without rows would divide by zero, so it counts as square.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Camera space looks down +Z; scale of the camera object is ignored.
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 p = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
  // Distance scale of the vertical field of view: 60 degrees gives 1 / tan(30°), about 1.732, so a
  // point 0.577 above the axis at depth 1 gets ndcY 1, the top edge.
  const float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  const float z = p.z;
  const float w = pixelWidth(), h = pixelHeight();
  // A point at depth 0 has no projection; keep it finite.
  const float inv = std::fabs(z) > 1e-6f ? 1.0f / z : 1e6f;
  const float ndcX = p.x * inv * f / aspect();
  const float ndcY = p.y * inv * f;
  // Behind the camera z is negative and the division has mirrored x and y, so check the sign of z
  // before using the pixel.
  return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  const float w = pixelWidth(), h = pixelHeight();
  const float ndcX = screen.x / w * 2.0f - 1.0f;
  const float ndcY = screen.y / h * 2.0f - 1.0f;
  // Undoes WorldToScreenPoint step by step; screen.z must be a depth along the view axis, not a
  // distance from the camera.
  const Vector3 p{ndcX * aspect() / f * screen.z, ndcY / f * screen.z, screen.z};
  return transform()->position() + transform()->rotation() * p;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  // Any positive depth gives the same direction once normalized; 1 keeps it independent of the
  // near plane, where the ray starts.
  const Vector3 nearP = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
  const Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  return {origin, (nearP - transform()->position()).normalized()};
}

void Camera::Render() {
  if (RenderModule* r = world().module<RenderModule>()) r->renderCamera(*this);
}

}  // namespace tw
