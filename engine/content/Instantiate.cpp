/*
 * Copies an object hierarchy in two passes. copyObject first walks the originals, making objects,
 * transforms and components, noting each pair in a CopyContext and queuing field copies;
 * copyHierarchy then runs that queue, when every counterpart already exists. A live copy's root
 * stays inactive through both passes, and the Instantiate overloads place, name and finally
 * activate it.
 */
#include "engine/content/Instantiate.hpp"

#include <stdexcept>

#include "engine/content/ComponentRegistry.hpp"
#include "engine/core/Assert.hpp"
#include "engine/core/World.hpp"

namespace tw {

namespace {

struct CopyJob {
  const Component* original;
  Component* copy;
  const ComponentType* type;
};

// Gives the copy the same dynamic type as the original's transform. The static_cast relies on
// find() returning a type derived from Transform, which holds because it is looked up by that
// transform's own typeid.
std::unique_ptr<Transform> newTransformLike(const Transform& t) {
  if (typeid(t) == typeid(Transform)) return std::make_unique<Transform>();
  const ComponentType* type = ComponentRegistry::instance().find(typeid(t));
  TW_ASSERT(type, "Instantiate: transform type " + typeNameOf(typeid(t)) + " is not registered");
  auto c = type->create();
  return std::unique_ptr<Transform>(static_cast<Transform*>(c.release()));
}

GameObject* copyObject(World& world, GameObject& original, Transform* parent, bool asTemplate, CopyContext& ctx,
                       std::vector<CopyJob>& jobs) {
  const Transform& ot = *original.transform();
  GameObject* copy = world.CreateGameObject(original.name(), newTransformLike(ot), asTemplate);
  if (!parent && !asTemplate) copy->SetActive(false);  // the root stays inactive until it is in place
  copy->setTag(original.tag());
  copy->setLayer(original.layer());
  Transform* t = copy->transform();
  if (parent) t->SetParent(parent, false);
  if (parent) copy->SetActive(original.activeSelf());
  // Written after parenting, so the original's local values stand whatever SetParent did to them.
  t->setLocalPosition(ot.localPosition());
  t->setLocalRotation(ot.localRotation());
  t->setLocalScale(ot.localScale());
  ctx.add(&original, copy);
  ctx.add(&ot, t);
  // A plain Transform is complete with the three values above; only a derived one has registered
  // fields left to copy.
  if (typeid(ot) != typeid(Transform)) jobs.push_back({&ot, t, ComponentRegistry::instance().find(typeid(ot))});
  for (const auto& oc : original.components()) {
    // The transform was made with the object. A destroyed component gets no copy and no entry in
    // ctx.
    if (oc.get() == &ot || oc->destroyed()) continue;
    const Component& c = *oc;  // typeid of a plain reference: no side effect for the compiler to warn of
    const ComponentType* type = ComponentRegistry::instance().find(typeid(c));
    TW_ASSERT(type, "Instantiate: component type " + typeNameOf(typeid(c)) + " is not registered");
    // The copy is not active yet, so setting the flag after attaching calls nothing.
    Component* added = copy->AddComponent(type->create());
    added->setEnabled(oc->enabled());
    ctx.add(oc.get(), added);
    jobs.push_back({oc.get(), added, type});
  }
  for (Transform* child : ot.children())
    if (!child->gameObject()->destroyRequested()) copyObject(world, *child->gameObject(), t, asTemplate, ctx, jobs);
  return copy;
}

GameObject* checkedOriginal(GameObject* original) {
  if (!original || !original->alive())
    throw MissingReferenceException("ArgumentException: The Object you want to instantiate is null.");
  return original;
}

}  // namespace

namespace detail {
GameObject* copyHierarchy(GameObject* original, bool asTemplate) {
  checkedOriginal(original);
  CopyContext ctx;
  std::vector<CopyJob> jobs;
  GameObject* root = copyObject(original->world(), *original, nullptr, asTemplate, ctx, jobs);
  if (asTemplate) root->SetActive(original->activeSelf());
  // Must follow the whole walk: a field on the first object may refer to the last one, whose copy
  // ctx knows only now.
  for (const CopyJob& job : jobs)
    job.type->settingFields(*job.copy, [&] {
      for (const FieldInfo& f : job.type->fields) f.copy(*job.copy, *job.original, ctx);
    });
  return root;
}
}  // namespace detail

namespace {
// Activation comes last, so that Awake and OnEnable see the final name and parent.
GameObject* finish(GameObject* original, GameObject* copy, Transform* parent, bool worldStays) {
  copy->setName(original->name() + "(Clone)");
  if (parent) copy->transform()->SetParent(parent, worldStays);
  copy->SetActive(original->activeSelf());
  return copy;
}
}  // namespace

GameObject* Instantiate(GameObject* original) {
  GameObject* copy = detail::copyHierarchy(checkedOriginal(original), false);
  // The copy has no parent, so world values can be written as local ones. Scale is not converted:
  // an original of local scale 1 under a parent of scale 2 gives a copy of scale 1.
  copy->transform()->setLocalPosition(original->transform()->position());
  copy->transform()->setLocalRotation(original->transform()->rotation());
  return finish(original, copy, nullptr, false);
}

GameObject* Instantiate(GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
  GameObject* copy = detail::copyHierarchy(checkedOriginal(original), false);
  // The world pose is set while the copy is still unparented; finish() then parents it with
  // worldStays true to keep it.
  if (instantiateInWorldSpace) {
    copy->transform()->setLocalPosition(original->transform()->position());
    copy->transform()->setLocalRotation(original->transform()->rotation());
  }
  return finish(original, copy, parent, instantiateInWorldSpace);
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  GameObject* copy = detail::copyHierarchy(checkedOriginal(original), false);
  // Parented first, because the world setters below must work against the final parent.
  if (parent) copy->transform()->SetParent(parent, false);
  copy->transform()->setPosition(position);
  copy->transform()->setRotation(rotation);
  copy->setName(original->name() + "(Clone)");
  copy->SetActive(original->activeSelf());
  return copy;
}

}  // namespace tw
