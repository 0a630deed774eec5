/*
 * Builds one JSON document from the prefs entries and the object tree, and writes it in a single
 * call. objectJson calls itself for the children, so the nesting of the JSON follows the scene.
 * The ordered JSON type keeps keys in the order they are added here, so reordering the assignments
 * changes the text.
 */
#include "app/StateDump.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/files/WholeFile.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/prefs/PrefsModule.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/Text.hpp"

namespace tw {

namespace {
using nlohmann::ordered_json;

ordered_json objectJson(GameObject& go) {
  ordered_json o;
  o["name"] = go.name();
  o["tag"] = go.tag();
  // This is the object's own flag, while the texts below depend on its parents too: an object
  // under an inactive parent can show true here and still have no texts.
  o["active"] = go.activeSelf();
  const Vector3 p = go.transform()->position();
  o["position"] = {p.x, p.y, p.z};
  const Quaternion q = go.transform()->rotation();
  o["rotation"] = {q.x, q.y, q.z, q.w};
  if (const Rigidbody* rb = go.GetComponent<Rigidbody>()) {
    const Vector3 v = rb->velocity(), w = rb->angularVelocity();
    o["velocity"] = {v.x, v.y, v.z};
    o["angularVelocity"] = {w.x, w.y, w.z};
  }
  // What a person would read on the object: its Text and TextMesh strings, in component order.
  if (go.activeInHierarchy()) {
    ordered_json texts = ordered_json::array();
    for (const auto& c : go.components()) {
      if (const auto* t = dynamic_cast<const Text*>(c.get()))
        texts.push_back(t->text);
      else if (const auto* m = dynamic_cast<const TextMesh*>(c.get()))
        texts.push_back(m->text);
    }
    if (!texts.empty()) o["texts"] = std::move(texts);
  }
  ordered_json kids = ordered_json::array();
  // Children that are no longer alive are skipped together with everything below them.
  for (Transform* c : go.transform()->children())
    if (c->gameObject()->alive()) kids.push_back(objectJson(*c->gameObject()));
  // Empty lists are left out, so a leaf object has no "children" key at all.
  if (!kids.empty()) o["children"] = std::move(kids);
  return o;
}
}  // namespace

std::string stateDumpJson(World& world) {
  ordered_json doc;
  // Made an object explicitly so that an empty store is written as {} and not as null.
  ordered_json prefs = ordered_json::object();
  for (const auto& e : PrefsModule::of(world).entries()) {
    ordered_json v;
    switch (e.type) {
      case PrefsStore::Type::Int:
        // The type is kept beside the value, so that an int 1 and a float 1 can be told apart.
        v = {{"type", "int"}, {"value", e.intValue}};
        break;
      case PrefsStore::Type::Float:
        v = {{"type", "float"}, {"value", e.floatValue}};
        break;
      case PrefsStore::Type::String:
        v = {{"type", "string"}, {"value", e.stringValue}};
        break;
    }
    prefs[e.key] = v;
  }
  doc["prefs"] = prefs;
  ordered_json objects = ordered_json::array();
  for (GameObject* root : world.rootObjects()) objects.push_back(objectJson(*root));
  doc["objects"] = objects;
  return doc.dump(2) + "\n";
}

// The whole text is built before the file is touched, so an error while building it leaves the
// file as it was.
void writeStateDump(World& world, const std::filesystem::path& file) {
  if (const FileWriteResult written = writeFileWhole(file, stateDumpJson(world)); !written)
    throw std::runtime_error("cannot write '" + file.string() + "': " + written.error);
}

}  // namespace tw
