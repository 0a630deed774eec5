/*
 * Builds a World's objects from a JSON scene or template file. FileBuilder makes the objects and
 * components depth first and only queues their field values; once the whole hierarchy stands it
 * loads those fields, acting as the LoadContext that resolves objects, templates and assets for
 * them, and last of all it sets the roots' active flags. Errors in the content surface as
 * ContentError with the file, object path and field, and the roots built so far are destroyed.
 * loadSceneFile and loadTemplateFile each use a fresh builder, while loadScene first unloads the
 * current scene.
 */
#include "engine/content/SceneLoader.hpp"

#include <nlohmann/json.hpp>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/content/AssetJson.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/Instantiate.hpp"

namespace tw {

namespace {

using nlohmann::json;

// {"a", "b"} becomes "a, b"; an empty list gives an empty string, which addComponent words
// separately.
std::string joinNames(const std::vector<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// One instance serves one file: the roots, queued fields and per-type counts pile up and are not
// reset, so build() must run only once.
class FileBuilder final : public LoadContext {
 public:
  // Far deeper than any real scene, far shallower than what exhausts the stack.
  static constexpr int kMaxDepth = 200;

  FileBuilder(World& world, std::filesystem::path file, bool asTemplate)
      : world_(world), file_(std::move(file)), asTemplate_(asTemplate) {}

  std::vector<GameObject*> build() {
    // Has to outlive applyFields(): rootsJson and the queued fields hold pointers into this
    // document.
    const json doc = readJsonAsset(file_);
    std::vector<const json*> rootsJson;
    // "objects" wins when a file has both keys. An empty array is accepted for a scene and gives
    // no roots.
    if (doc.is_object() && doc.contains("objects")) {
      if (!doc["objects"].is_array()) fail("", "objects", "an array of objects");
      for (const auto& o : doc["objects"]) rootsJson.push_back(&o);
    } else if (doc.is_object() && doc.contains("object")) {
      rootsJson.push_back(&doc["object"]);
    } else {
      fail("", "", "a JSON object with \"objects\" (an array) or \"object\"");
    }
    // loadTemplateFile takes the front of the result, so a template must give exactly one root.
    if (asTemplate_ && rootsJson.size() != 1) fail("", "objects", "exactly one root object in a template file");
    try {
      for (const json* r : rootsJson) {
        bool active = true;
        buildObject(*r, nullptr, "", &active, 0);
        rootActive_.push_back(active);
      }
      applyFields();
    } catch (...) {
      // Covers failures in building and in field loading alike. Children go with their root, and
      // the error travels on unchanged.
      for (GameObject* r : roots_) world_.DestroyImmediate(r);
      throw;
    }
    // Everything is in place and every reference resolved: now the objects come alive.
    for (std::size_t i = 0; i < roots_.size(); ++i) roots_[i]->SetActive(rootActive_[i]);
    return roots_;
  }

  // Splits at the first slash: "A/B/C" looks for a root named A, then for "B/C" below it. When
  // several roots share the name, one without the rest of the path is passed over for the next. No
  // match gives nullptr.
  GameObject* objectAt(std::string_view path) override {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots_) {
      if (r->name() != first) continue;
      if (slash == std::string_view::npos) return r;
      if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
  }

  GameObject* templateAt(std::string_view assetPath) override {
    try {
      return assetsOf(world_).loadTemplate(assetPath);
    } catch (const ContentError& e) {
      // Turned into a FieldError so that applyFields() can report it at the field of this file
      // that names the template, with the template's own message kept inside.
      throw FieldError{"a template that loads: " + std::string(e.what())};
    }
  }

  AssetStore* assetStore() override { return &assetsOf(world_); }

  Object* assetAt(const std::type_info& type, std::string_view assetPath) override {
    try {
      return assetsOf(world_).load(type, assetPath);
    } catch (const ContentError& e) {
      throw FieldError{"an asset that loads: " + std::string(e.what())};
    }
  }

 private:
  // A field value waiting for the hierarchy to be complete. The value pointer leads into the
  // document held by build(); the path is a copy, since the builder's path strings are gone by the
  // time an error may need it.
  struct PendingField {
    Component* component;
    const ComponentType* type;
    const FieldInfo* field;
    const json* value;
    std::string objectPath;
  };

  [[noreturn]] void fail(const std::string& path, const std::string& field, const std::string& expected) const {
    throw ContentError(file_.string(), path, field, expected);
  }

  // "A" and "B" give "A/B". An empty name gives the parent's path, which is how an object that has
  // no name yet is reported.
  static std::string joinPath(const std::string& parent, const std::string& name) {
    if (parent.empty()) return name;
    if (name.empty()) return parent;
    return parent + "/" + name;
  }

  // readFloats knows only what it expected; the catch adds where in the file it was. Static, so
  // the builder comes in as a parameter to raise the error.
  static Vector3 vec3(const json& j, const std::string& path, const std::string& field, const FileBuilder& b) {
    try {
      auto f = readFloats(j, 3, 3, "a 3-vector [x, y, z]");
      return {f[0], f[1], f[2]};
    } catch (const FieldError& e) {
      b.fail(path, field, e.expected);
    }
  }

  // A transform type listed among the components (a rectangle transform) becomes the object's transform.
  static std::unique_ptr<Transform> transformFor(const json& j) {
    // The type has to be known before the object exists, because CreateGameObject takes the
    // transform. The first transform type listed wins; malformed or unknown entries are passed
    // over here and refused later by addComponent.
    if (j.contains("components") && j["components"].is_array())
      for (const json& c : j["components"])
        if (c.is_object() && c.contains("type") && c["type"].is_string())
          if (const ComponentType* t = ComponentRegistry::instance().find(c["type"].get<std::string>());
              t && t->isTransform)
            return std::unique_ptr<Transform>(static_cast<Transform*>(t->create().release()));
    return std::make_unique<Transform>();
  }

  GameObject* buildObject(const json& j, Transform* parent, const std::string& parentPath, bool* rootActive,
                          int depth) {
    if (!j.is_object()) fail(parentPath, "", "an object description ({...}), not " + jsonKind(j));
    // Each level is a few frames of this builder's stack: a file nested without end must be
    // refused before it exhausts the stack.
    if (depth >= kMaxDepth)
      fail(parentPath, "children", "objects nested at most " + std::to_string(kMaxDepth) + " deep");
    std::string name = readName(j, parentPath);
    bool defaultActive = true;
    GameObject* go = j.contains("use") ? copyTemplate(j, parentPath, name, defaultActive)
                                       : createObject(j, parent, parentPath, name);
    // Only valid from here on: copyTemplate may just have filled an empty name with the
    // template's.
    const std::string path = joinPath(parentPath, name);
    // Parenting precedes describe(), so the file's transform values are set as local to the final
    // parent, and components are added to a child that already hangs in its hierarchy.
    if (parent)
      go->transform()->SetParent(parent, false);
    else
      roots_.push_back(go);  // kept at once, so that a failure further down takes it away too
    checkObjectKeys(j, path);
    const bool active = readActive(j, path, defaultActive);
    // A live root stays inactive until the whole file is built; everything else takes its flag now.
    if (!parent && !asTemplate_)
      *rootActive = active;
    else
      go->SetActive(active);
    describe(j, *go, path, depth);
    return go;
  }

  // A part that a template copy brought, described again by the file: what the file gives
  // replaces or adds to what the template gave.
  void describePart(const json& j, GameObject& go, const std::string& parentPath, int depth) {
    // Checked here as well as in buildObject, since nested descriptions of template parts recurse
    // through this method without passing through that one.
    if (depth >= kMaxDepth)
      fail(parentPath, "children", "objects nested at most " + std::to_string(kMaxDepth) + " deep");
    const std::string path = joinPath(parentPath, go.name());
    checkObjectKeys(j, path);
    // Without an "active" key the part keeps the flag it has from the template.
    go.SetActive(readActive(j, path, go.activeSelf()));
    describe(j, go, path, depth);
  }

  // Shared by new objects, template copies and template parts. A section the file leaves out
  // changes nothing, which is what lets a description override just some of a template's values.
  void describe(const json& j, GameObject& go, const std::string& path, int depth) {
    readTagAndLayer(j, go, path);
    readTransform(j, *go.transform(), path);
    readComponents(j, go, path);
    readChildren(j, go, path, depth);
  }

  std::string readName(const json& j, const std::string& parentPath) const {
    // An empty result means no name was given: createObject refuses it, copyTemplate falls back to
    // the template's name.
    if (!j.contains("name")) return {};
    if (!j["name"].is_string()) fail(parentPath, "name", "a string");
    return j["name"].get<std::string>();
  }

  // "use": a copy of a template, named after it unless the file names it; `active` takes the
  // template's flag.
  GameObject* copyTemplate(const json& j, const std::string& parentPath, std::string& name, bool& active) {
    if (!j["use"].is_string()) fail(joinPath(parentPath, name), "use", "a template asset path");
    GameObject* tmpl = nullptr;
    try {
      tmpl = assetsOf(world_).loadTemplate(j["use"].get<std::string>());
    } catch (const ContentError& e) {
      fail(joinPath(parentPath, name), "use", std::string("a template that loads: ") + e.what());
    }
    // Counted before the copy is made, so that a file using a large template too often is
    // refused before it costs anything.
    std::unordered_map<const ComponentType*, std::size_t> limited;
    limitedIn(*tmpl, limited);
    for (const auto& [type, n] : limited) countLimited(*type, n, joinPath(parentPath, name));
    GameObject* go = detail::copyHierarchy(tmpl, asTemplate_);
    // Marked before the file's own children and components are added, so the set holds exactly
    // what came with the template.
    markTemplateParts(*go);
    active = tmpl->activeSelf();
    if (name.empty()) name = tmpl->name();
    go->setName(name);
    return go;
  }

  void markTemplateParts(GameObject& go) {
    templateParts_.insert(&go);
    for (Transform* child : go.transform()->children()) markTemplateParts(*child->gameObject());
  }

  [[nodiscard]] bool isTemplatePart(const GameObject& go) const { return templateParts_.count(&go) > 0; }

  // The child of a template part that a file's child description names, when that child came
  // with the template; nullptr when the description makes a new object.
  GameObject* templateChildFor(const json& kj, const GameObject& go) const {
    // With "use" the description asks for a further copy, even if a part has the same name.
    // Otherwise, for a template child "Wheel", {"name": "Wheel"} changes that child, while a name
    // the template lacks makes a new one.
    if (!isTemplatePart(go) || !kj.is_object() || kj.contains("use") || !kj.contains("name") || !kj["name"].is_string())
      return nullptr;
    // The first match wins. Children the file itself added are not template parts, so two of them
    // may share a name without being merged.
    for (Transform* child : go.transform()->children())
      if (child->gameObject()->name() == kj["name"].get<std::string>() && isTemplatePart(*child->gameObject()))
        return child->gameObject();
    return nullptr;
  }

  GameObject* createObject(const json& j, const Transform* parent, const std::string& parentPath,
                           const std::string& name) {
    if (name.empty()) fail(parentPath, "name", "a non-empty \"name\" string");
    GameObject* go = world_.CreateGameObject(name, transformFor(j), asTemplate_);
    // A live root must be inactive before it gets components, or they would wake before their
    // fields are loaded. A child needs no such call: it receives its components only after being
    // parented under the inactive root.
    if (!parent && !asTemplate_) go->SetActive(false);
    return go;
  }

  // Refuses unknown keys, so that a misspelling such as "childern" is reported instead of silently
  // dropping the section.
  void checkObjectKeys(const json& j, const std::string& path) const {
    static const std::set<std::string> known = {"name",   "use",       "tag",        "layer",
                                                "active", "transform", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!known.count(it.key()))
        fail(path, it.key(), "one of the object keys: name, use, tag, layer, active, transform, components, children");
  }

  void readTagAndLayer(const json& j, GameObject& go, const std::string& path) const {
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) fail(path, "tag", "a string");
      go.setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      // The type test comes first because get() on a non-number would throw nlohmann's own error.
      // 31 passes, 32 and 3.0 do not; an unsigned value too large for int64 turns negative and is
      // refused too.
      if (!j["layer"].is_number_integer() || j["layer"].get<std::int64_t>() < 0 || j["layer"].get<std::int64_t>() > 31)
        fail(path, "layer", "a layer number 0..31");
      go.setLayer(j["layer"].get<int>());
    }
  }

  bool readActive(const json& j, const std::string& path, bool defaultActive) const {
    // The caller picks the default: true for a new object, the template's flag for a copy, the
    // current flag for a template part.
    if (!j.contains("active")) return defaultActive;
    if (!j["active"].is_boolean()) fail(path, "active", "a boolean");
    return j["active"].get<bool>();
  }

  void readTransform(const json& j, Transform& tr, const std::string& path) const {
    if (!j.contains("transform")) return;
    const json& t = j["transform"];
    if (!t.is_object()) fail(path, "transform", "an object with position, rotation and scale");
    for (auto it = t.begin(); it != t.end(); ++it)
      if (it.key() != "position" && it.key() != "rotation" && it.key() != "scale")
        fail(path, "transform." + it.key(), "one of position, rotation, scale");
    if (t.contains("position")) tr.setLocalPosition(vec3(t["position"], path, "transform.position", *this));
    // The file gives rotation as three Euler angles, not as a quaternion's four numbers.
    if (t.contains("rotation"))
      tr.setLocalRotation(Quaternion::Euler(vec3(t["rotation"], path, "transform.rotation", *this)));
    if (t.contains("scale")) tr.setLocalScale(vec3(t["scale"], path, "transform.scale", *this));
  }

  void readComponents(const json& j, GameObject& go, const std::string& path) {
    if (!j.contains("components")) return;
    const json& comps = j["components"];
    if (!comps.is_array()) fail(path, "components", "an array of components");
    for (const json& cj : comps) addComponent(go, cj, path);
  }

  void readChildren(const json& j, GameObject& go, const std::string& path, int depth) {
    if (!j.contains("children")) return;
    const json& kids = j["children"];
    if (!kids.is_array()) fail(path, "children", "an array of objects");
    for (const json& kj : kids) {
      // buildObject writes through rootActive only for an object without a parent, so nullptr is
      // enough for a child.
      if (GameObject* part = templateChildFor(kj, go))
        describePart(kj, *part, path, depth + 1);
      else
        buildObject(kj, go.transform(), path, nullptr, depth + 1);
    }
  }

  void addComponent(GameObject& go, const json& cj, const std::string& path) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      fail(path, "components", "a component {\"type\": \"Name\", fields...}");
    const std::string typeName = cj["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) fail(path, "components", "a known component type, not '" + typeName + "'");
    // A transform type (a rectangle transform) replaces nothing: its fields go to the object's
    // transform; on a template's part, so do a component's of a type the template put there.
    Component* c = existingOfType(go, *type);
    // Only components made here are counted; those found on a template part were counted when
    // copyTemplate took the template. A limit of zero means none.
    if (!c) {
      if (type->maxPerFile) countLimited(*type, 1, path);
      c = go.AddComponent(type->create());
    }
    // nlohmann's default objects are sorted by key, so fields are queued, and later loaded, in key
    // order rather than in the order written.
    for (auto it = cj.begin(); it != cj.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type") continue;
      if (key == "enabled") {
        if (!it->is_boolean()) fail(path, typeName + ".enabled", "a boolean");
        // Applied at once, as it depends on nothing else in the file; real fields wait in the
        // queue.
        c->setEnabled(it->get<bool>());
        continue;
      }
      const FieldInfo* f = type->field(key);
      if (!f) {
        std::vector<std::string> names;
        for (const auto& fi : type->fields) names.push_back(fi.name);
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): the error path, once
        fail(path, typeName + "." + key,
             "a scene field of " + typeName +
                 (names.empty() ? " (it has none)" : " (one of: " + joinNames(names) + ")"));
      }
      // Not loaded yet, because the value may name an object that stands further down in the file.
      // The name is checked already, so an unknown field fails before anything is loaded.
      pending_.push_back({c, type, f, &*it, path});
    }
  }

  // Compares exact types, so a component of a derived type does not count as a match. Any object's
  // transform can match, but other components only on a template part: on an ordinary object,
  // listing a type twice makes two components.
  Component* existingOfType(GameObject& go, const ComponentType& type) const {
    Transform& own = *go.transform();
    if (std::type_index(typeid(own)) == type.type) return &own;
    if (!isTemplatePart(go)) return nullptr;
    for (const auto& c : go.components())
      if (const Component& comp = *c; std::type_index(typeid(comp)) == type.type) return c.get();
    return nullptr;
  }

  // The components under `go` (itself included) of types with a per-file limit, added to `into`.
  static void limitedIn(const GameObject& go, std::unordered_map<const ComponentType*, std::size_t>& into) {
    // Run on the template itself, before it is copied. Types without a limit are left out, so the
    // caller's loop sees only those that matter.
    for (const auto& c : go.components()) {
      const Component& component = *c;
      if (const ComponentType* t = ComponentRegistry::instance().find(typeid(component)); t && t->maxPerFile) ++into[t];
    }
    for (const Transform* child : go.transform()->children()) limitedIn(*child->gameObject(), into);
  }

  // `n` more components of a type with a per-file limit, made at `path`; past the limit the file
  // is refused there.
  void countLimited(const ComponentType& type, std::size_t n, const std::string& path) {
    // A type seen for the first time starts at 0. With a limit of 4 and 3 already made, a template
    // holding 2 brings the total to 5 and is refused; reaching exactly 4 is allowed.
    std::size_t& total = limited_[&type];
    total += n;
    if (total > type.maxPerFile)
      fail(path, "",
           "at most " + std::to_string(type.maxPerFile) + " " + type.name +
               " components in one file, copies of templates included (" + std::to_string(total) + " by this object)");
  }

  // A component's fields lie next to each other in the list: each run is bracketed by its type's
  // beforeFields and afterFields.
  void applyFields() {
    // The loop has no step of its own: the callback moves i to the end of the run, so
    // settingFields must call it before returning. For components A, A, B the first run covers 0
    // and 1, the second only 2.
    for (std::size_t i = 0; i < pending_.size();) {
      const PendingField& first = pending_[i];
      std::size_t end = i + 1;
      while (end < pending_.size() && pending_[end].component == first.component) ++end;
      first.type->settingFields(*first.component, [&] {
        for (; i < end; ++i) {
          const PendingField& p = pending_[i];
          try {
            // The builder passes itself as the LoadContext, so a field's references are looked up
            // through objectAt, templateAt and assetAt against the finished hierarchy.
            p.field->load(*p.component, *p.value, *this);
          } catch (const FieldError& e) {
            fail(p.objectPath, p.type->name + "." + p.field->name, e.expected);
          }
        }
      });
    }
  }

  World& world_;
  std::filesystem::path file_;
  bool asTemplate_;
  // In file order, and the roots that objectAt searches. The pointers do not own the objects:
  // failure cleanup goes through the World.
  std::vector<GameObject*> roots_;
  std::vector<bool> rootActive_;
  std::vector<PendingField> pending_;
  // Tells what a template brought from what this file made; templateChildFor and existingOfType
  // decide by it whether to change a part or add to it.
  std::unordered_set<const GameObject*> templateParts_;
  std::unordered_map<const ComponentType*, std::size_t> limited_;  // made so far, by type
};

}  // namespace

std::vector<GameObject*> loadSceneFile(World& world, const std::filesystem::path& file) {
  FileBuilder b(world, file, false);
  return b.build();
}

GameObject* loadTemplateFile(World& world, const std::filesystem::path& file) {
  FileBuilder b(world, file, true);
  // front() always has an element here, as build() throws unless the file has exactly one root.
  return b.build().front();
}

std::vector<GameObject*> loadScene(World& world, const std::filesystem::path& file) {
  // Unloading comes before the file is read, so when the file is refused the previous scene is
  // already gone.
  world.unloadScene();
  return loadSceneFile(world, file);
}

}  // namespace tw
