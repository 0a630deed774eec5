#include <gtest/gtest.h>

#include <string>

#include "engine/render/Mesh.hpp"

namespace tw {
namespace {

struct MeshCase {
  PrimitiveMesh kind;
  const char* name;
  float radius;  // of the bounding sphere, by the engine's sizes
};

class DrawMeshTest : public ::testing::TestWithParam<MeshCase> {};

// Back faces are culled by winding, so a triangle wound inward would vanish from view.
TEST_P(DrawMeshTest, EveryTriangleFacesOutwardAtEveryLevelOfDetail) {
  for (int detail = 0; detail < kMeshDetailLevels; ++detail) {
    const Mesh& m = primitiveMesh(GetParam().kind, detail);
    ASSERT_GT(m.triangleCount(), 0u);
    EXPECT_NEAR(m.radius, GetParam().radius, 0.01f);
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const Vector3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
      const Vector3 n = Vector3::Cross(b - a, c - a);
      // The shapes are convex about the origin (flat ones face their normal).
      const Vector3 out = (a + b + c) / 3.0f + m.normals[m.indices[t]] * 0.01f;
      ASSERT_GT(Vector3::Dot(n, out), 0.0f) << GetParam().name << " detail " << detail << " triangle " << t / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DrawMeshTest,
                         ::testing::Values(MeshCase{PrimitiveMesh::Cube, "Cube", 0.866f},
                                           MeshCase{PrimitiveMesh::Sphere, "Sphere", 0.5f},
                                           MeshCase{PrimitiveMesh::Cylinder, "Cylinder", 1.118f},
                                           MeshCase{PrimitiveMesh::Capsule, "Capsule", 1.0f},
                                           MeshCase{PrimitiveMesh::Plane, "Plane", 7.071f},
                                           MeshCase{PrimitiveMesh::Quad, "Quad", 0.707f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw
