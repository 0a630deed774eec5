#pragma once

#include "engine/content/FieldCodec.hpp"

namespace tw {

class World;

// Two copies of one hierarchy paired up, part by part: children by name, components by type in
// their order. What a scene that brings its own copy of an object surviving scene loads needs,
// so that the survivor takes the copy's place: it takes the copy's scene fields, and every
// reference into the copy is pointed at the survivor.
class Counterparts {
 public:
  Counterparts(GameObject& from, GameObject& to);

  // `to`'s part in the place of `from`'s part `part`, or nullptr.
  [[nodiscard]] Object* of(const Object* part) const { return map_.mapped(part); }
  // Gives `dst` the scene fields of `src`, a component of the same type, with references into
  // `from` pointing at their counterparts in `to`.
  void copyFields(Component& dst, const Component& src) const;
  // Points every scene-field reference that the world's objects hold into `from` at its
  // counterpart in `to`.
  void redirect(World& world) const;

 private:
  void pair(GameObject& from, GameObject& to);
  CopyContext map_;
};

}  // namespace tw
