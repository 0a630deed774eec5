/*
 * Describes what a mesh object looks like: one of the built-in shapes and a material. It holds
 * data only; SceneDrawer reads both fields when it draws.
 */
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/render/Material.hpp"

namespace tw {

enum class PrimitiveMesh { Cube = 0, Sphere = 1, Cylinder = 2, Capsule = 3, Plane = 4, Quad = 5 };

template <>
struct EnumNames<PrimitiveMesh> {
  static constexpr bool flags = false;
  static constexpr EnumName<PrimitiveMesh> table[] = {
      {"Cube", PrimitiveMesh::Cube},       {"Sphere", PrimitiveMesh::Sphere}, {"Cylinder", PrimitiveMesh::Cylinder},
      {"Capsule", PrimitiveMesh::Capsule}, {"Plane", PrimitiveMesh::Plane},   {"Quad", PrimitiveMesh::Quad}};
};

// Draws its object's mesh with its material; `enabled` hides it.
class MeshRenderer : public Component {
 public:
  // May be null: the mesh is then drawn opaque magenta. A colour alpha below 1 makes it blended.
  Ref<Material> material;
  PrimitiveMesh mesh = PrimitiveMesh::Cube;
};

}  // namespace tw
