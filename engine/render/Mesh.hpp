#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.hpp"
#include "engine/render/Renderer.hpp"

namespace tw {

// Triangles in an object's local space with a normal per vertex. Every triangle (a, b, c) faces
// outward: cross(b - a, c - a) points away from the inside, which is how back faces are culled.
struct Mesh {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<std::uint32_t> indices;  // three per triangle
  float radius = 0.0f;                 // bounding sphere about the local origin

  [[nodiscard]] std::size_t triangleCount() const { return indices.size() / 3; }
};

// The engine's primitive shapes, with the engine's sizes: a unit cube, a sphere of diameter 1, a
// cylinder and a capsule 2 high and 1 wide (along Y), a 10 x 10 plane facing +Y and a unit quad
// facing -Z. Round shapes come in levels of detail (0 coarsest) for their size on screen, each
// with its number of segments around (and half as many rings from pole to pole).
inline constexpr int kMeshDetailLevels = 8;
inline constexpr int kMeshSegments[kMeshDetailLevels] = {12, 14, 16, 18, 20, 24, 28, 32};
const Mesh& primitiveMesh(PrimitiveMesh kind, int detail = kMeshDetailLevels - 1);

}  // namespace tw
