/*
 * Builds the primitive shapes as indexed triangle meshes and hands out shared, read-only
 * references to them. Each shape function feeds corners and normals to its own MeshBuilder, which
 * settles the winding from the normals and measures the bounding radius at the end. Library runs
 * the shape functions for every level of detail once, on the first call to primitiveMesh; later
 * calls only pick a stored mesh.
 */
#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Mathf.hpp"

namespace tw {

namespace {

class MeshBuilder {
 public:
  // Returns the new vertex's index, which the face methods take. Equal positions are not merged,
  // so corners can share a place and keep different normals.
  std::uint32_t vertex(const Vector3& p, const Vector3& n) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
  }
  // Orders the corners so the face points the way its vertex normals do; drops degenerate ones
  // (the poles of a sphere).
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& p = mesh_.positions;
    const Vector3 n = Vector3::Cross(p[b] - p[a], p[c] - p[a]);
    if (n.sqrMagnitude() < 1e-12f) return;
    const auto& nn = mesh_.normals;
    // The plane's corners, for instance, come in an order whose cross product points down (0,
    // -100, 0) against normals pointing up, so b and c trade places.
    if (Vector3::Dot(n, nn[a] + nn[b] + nn[c]) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // Corners must run around the outline, in either sense, as the split is along a-c.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // Call once, last: the mesh is moved out of the builder. The cube's corners give a radius of
  // sqrt(0.75), about 0.87.
  Mesh finish() {
    for (const Vector3& p : mesh_.positions) mesh_.radius = std::max(mesh_.radius, p.magnitude());
    return std::move(mesh_);
  }

 private:
  Mesh mesh_;
};

Mesh cube() {
  MeshBuilder b;
  // Per face: its normal, then two in-plane axes. Faces share no vertices, 24 in all, so shading
  // stays flat up to the edges.
  const Vector3 axes[6][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : axes) {
    const Vector3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
    b.quad(b.vertex(c - u - v, f[0]), b.vertex(c + u - v, f[0]), b.vertex(c + u + v, f[0]), b.vertex(c - u + v, f[0]));
  }
  return b.finish();
}

// A sphere of radius 0.5; with `stretch` the upper half moves up and the lower half down by that
// much, which makes a capsule (the duplicated equator rows form its straight side).
Mesh sphere(int segments, int rings, float stretch) {
  MeshBuilder b;
  std::vector<std::vector<std::uint32_t>> rows;
  for (int i = 0; i <= rings; ++i) {
    const float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(rings);
    // The split needs even `rings`: only then does row rings / 2 lie on the equator, where normals
    // are horizontal and suit the straight side.
    const int copies = (stretch > 0 && i == rings / 2) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      const float lift = stretch > 0 ? ((i < rings / 2 || (i == rings / 2 && copy == 0)) ? stretch : -stretch) : 0.0f;
      std::vector<std::uint32_t> row;
      // The last column repeats the first one's place, so the quads below can read j + 1 without
      // wrapping.
      for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
        const Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        row.push_back(b.vertex(n * 0.5f + Vector3{0, lift, 0}, n));
      }
      rows.push_back(std::move(row));
    }
  }
  // Counts rows, not rings, as a capsule has one more. Each quad at a pole loses one triangle: 12
  // segments and 6 rings leave 144 - 24 = 120.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      const auto jj = static_cast<std::size_t>(j);
      b.quad(rows[i][jj], rows[i + 1][jj], rows[i + 1][jj + 1], rows[i][jj + 1]);
    }
  return b.finish();
}

Mesh cylinder(int segments) {
  MeshBuilder b;
  // Rims are stored twice, with radial normals for the side and vertical ones for the caps, which
  // keeps the edge sharp.
  std::vector<std::uint32_t> top, bottom, capTop, capBottom;
  for (int j = 0; j <= segments; ++j) {
    const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
    const Vector3 n{std::cos(phi), 0, std::sin(phi)};
    top.push_back(b.vertex(n * 0.5f + Vector3{0, 1, 0}, n));
    bottom.push_back(b.vertex(n * 0.5f - Vector3{0, 1, 0}, n));
    capTop.push_back(b.vertex(n * 0.5f + Vector3{0, 1, 0}, Vector3::up()));
    capBottom.push_back(b.vertex(n * 0.5f - Vector3{0, 1, 0}, Vector3::down()));
  }
  const std::uint32_t centreTop = b.vertex({0, 1, 0}, Vector3::up());
  const std::uint32_t centreBottom = b.vertex({0, -1, 0}, Vector3::down());
  for (std::size_t j = 0; j < static_cast<std::size_t>(segments); ++j) {
    b.quad(bottom[j], top[j], top[j + 1], bottom[j + 1]);
    b.triangle(centreTop, capTop[j], capTop[j + 1]);
    b.triangle(centreBottom, capBottom[j], capBottom[j + 1]);
  }
  return b.finish();
}

Mesh plane() {
  MeshBuilder b;
  const Vector3 n = Vector3::up();
  b.quad(b.vertex({-5, 0, -5}, n), b.vertex({5, 0, -5}, n), b.vertex({5, 0, 5}, n), b.vertex({-5, 0, 5}, n));
  return b.finish();
}

Mesh quad() {
  MeshBuilder b;
  const Vector3 n = Vector3::back();
  b.quad(b.vertex({-0.5f, -0.5f, 0}, n), b.vertex({0.5f, -0.5f, 0}, n), b.vertex({0.5f, 0.5f, 0}, n),
         b.vertex({-0.5f, 0.5f, 0}, n));
  return b.finish();
}

// Half as many rings as segments: rings then step as far around as segments do, so neither
// outline nor shading is finer one way than the other (more rings cost triangles and show
// nothing more). A capsule's rings are made even, for the ring its halves part at.
constexpr int rings(int detail) { return kMeshSegments[detail] / 2; }
// Rounds up to even: 14 segments give 7 rings, made 8, while 12 give 6, kept.
constexpr int capsuleRings(int detail) { return (rings(detail) + 1) / 2 * 2; }

struct Library {
  // The tw:: is needed, as inside the struct the plain name means the member.
  Mesh cube = tw::cube();
  Mesh plane = tw::plane();
  Mesh quad = tw::quad();
  std::array<Mesh, kMeshDetailLevels> spheres, cylinders, capsules;
  Library() {
    for (int d = 0; d < kMeshDetailLevels; ++d) {
      spheres[static_cast<std::size_t>(d)] = sphere(kMeshSegments[d], rings(d), 0.0f);
      cylinders[static_cast<std::size_t>(d)] = cylinder(kMeshSegments[d]);
      capsules[static_cast<std::size_t>(d)] = sphere(kMeshSegments[d], capsuleRings(d), 0.5f);
    }
  }
};

}  // namespace

const Mesh& primitiveMesh(PrimitiveMesh kind, int detail) {
  // Initialised once even if threads race here, and the references stay valid until the program's
  // static objects are destroyed.
  static const Library lib;
  // Out-of-range levels take the nearest one: -1 gives 0, 99 gives 7. Flat-sided shapes ignore it.
  const auto d = static_cast<std::size_t>(std::clamp(detail, 0, kMeshDetailLevels - 1));
  switch (kind) {
    case PrimitiveMesh::Sphere:
      return lib.spheres[d];
    case PrimitiveMesh::Cylinder:
      return lib.cylinders[d];
    case PrimitiveMesh::Capsule:
      return lib.capsules[d];
    case PrimitiveMesh::Plane:
      return lib.plane;
    case PrimitiveMesh::Quad:
      return lib.quad;
    case PrimitiveMesh::Cube:
      break;
  }
  return lib.cube;
}

}  // namespace tw
