#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Mathf.hpp"
#include "engine/render/Mesh.hpp"
#include "tests/engine/render/DrawScene.hpp"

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

// Whatever its size on screen, a sphere is drawn with enough segments that its outline stays
// within about a pixel of the circle it stands for (the outline polygon lies inside the circle).
TEST(DrawMeshDetailTest, ASphereOutlineStaysWithinAPixelOfItsCircleAtEverySize) {
  for (const float distance : {14.0f, 6.0f, 3.5f, 2.2f, 1.6f}) {
    test::DrawScene s(320, 320);
    s.mesh(PrimitiveMesh::Sphere, {0, 0, distance}, Color::white());
    s.frame();
    // Projected outline of a sphere of radius R at distance d: f R / sqrt(d^2 - R^2).
    const float fy = 0.5f * 320.0f / std::tan(s.camera->fieldOfView * Mathf::Deg2Rad * 0.5f);
    const float r = fy * 0.5f / std::sqrt(distance * distance - 0.25f);
    float worst = 0.0f;
    for (int y = 0; y < 320; ++y) {
      const float dy = static_cast<float>(y) + 0.5f - 160.0f;
      if (std::fabs(dy) > r - 2.0f) continue;
      int lit = 0;
      for (int x = 0; x < 320; ++x) lit += !test::isBlack(s.pixel(x, y));
      // How far inside the circle the row's last lit pixel ends, measured from the centre.
      const float halfWidth = 0.5f * static_cast<float>(lit);
      worst = std::max(worst, r - std::sqrt(halfWidth * halfWidth + dy * dy));
    }
    // A pixel of outline, and up to three quarters of one from coverage by pixel centres.
    EXPECT_LT(worst, 1.75f) << "outline radius " << r << " px";
  }
}

}  // namespace
}  // namespace tw
