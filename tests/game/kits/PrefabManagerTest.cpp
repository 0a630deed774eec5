/*
 * Tests the object pools of PrefabManager: pre-filling, spawning, recycling, counting and
 * destroying, and the components that use them. The helper manager() turns a list of records into
 * a manager whose templates are created by name, and wakes it only when it is fully configured.
 * Parked objects hang under an inactive holder, one per kind, and Spawn hands out the first free
 * one in list order or makes a new one if the kind may grow. Many tests depend on destroys being
 * carried out only at the next frame, so they check both before and after a step. Tests that loop
 * over cases start each with a new world and cleared statics.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/ColliderPointerEvents.hpp"
#include "game/kits/Demo.hpp"
#include "game/kits/RecycleOnSelect.hpp"
#include "game/kits/RecycleSelf.hpp"
#include "tests/engine/math/Near.hpp"
#include "tests/game/kits/KitWorld.hpp"

namespace tw::test {
namespace {

// Test form of one prefabsData entry. Templates are given by name, so two records with the same
// name share one template.
struct Record {
  PrefabType kind;
  std::string templateName;  // empty: no template
  int initialPoolSize = 0;
  bool autoScale = false;
};

class PrefabManagerTest : public KitWorldTest {
 protected:
  // A manager at `origin` with one template per record; pre-filled on its wake-up.
  PrefabManager* manager(const std::vector<Record>& records, StartupPoolMode mode = StartupPoolMode::Awake,
                         Vector3 origin = {}) {
    GameObject* go = world->CreateGameObject("Pools");
    go->SetActive(false);  // configured before it wakes, as a scene file would
    go->transform()->setPosition(origin);
    auto* m = go->AddComponent<PrefabManager>();
    m->startupPoolMode = mode;
    for (const Record& r : records) {
      GameObject* tmpl = r.templateName.empty() ? nullptr : templateNamed(r.templateName);
      m->prefabsData.push_back({r.kind, tmpl, r.initialPoolSize, r.autoScale});
    }
    // Waking the object runs the pre-fill at once in Awake mode, so a test can read the pools as
    // soon as this function returns.
    go->SetActive(true);
    return m;
  }
  // Creates a template on first use and returns the same one afterwards. A test can therefore
  // fetch a template early, add components to it, and have manager() pick up that same object.
  GameObject* templateNamed(const std::string& name) {
    for (GameObject* t : templates)
      if (t->name() == name) return t;
    templates.push_back(world->CreateTemplate(name));
    return templates.back();
  }
  // Lists the names in pool order, which is also the order in which free objects are handed out.
  // The kind must already have a pool, since the result of pool() is used without a check.
  std::vector<std::string> names(PrefabType kind) {
    std::vector<std::string> out;
    for (GameObject* go : pm->pool(kind)->pooledObjects()) out.push_back(go->name());
    return out;
  }

  // These pointers refer to objects of the current world. Tests that replace the world must clear
  // the list, or templateNamed() would read dead objects.
  std::vector<GameObject*> templates;
  PrefabManager* pm = nullptr;
};

// The tests compare the whole message, so its spelling, quotes and line breaks all have to match
// the manager's text exactly.
const std::string kNoAutoScale =
    "PrefabManager-You are not allowning to auto-scale the pool of Bullet in the 'prefabsData' list. \nJust tick "
    "auto-scale the pool of 'Bullet' in the 'prefabsData' list, it will work fine\n";

TEST_F(PrefabManagerTest, TheFirstSpawnWithoutPreFillMakesTheHolderAndOneObjectAtTheWorldPlacement) {
  pm = manager({{PrefabType::Bullet, "Shot", 0, true}}, StartupPoolMode::Awake, {5, 0, 0});
  const Quaternion turn = Quaternion::Euler(0, 90, 0);
  GameObject* go = pm->Spawn(PrefabType::Bullet, nullptr, Vector3{1, 2, 3}, turn);
  ASSERT_NE(pm->pool(PrefabType::Bullet), nullptr);
  // The holder is named after the kind, hangs under the manager and is inactive, so whatever is
  // parked below it is inactive in the hierarchy too.
  Transform* holder = pm->pool(PrefabType::Bullet)->poolParent.get();
  EXPECT_EQ(holder->gameObject()->name(), "Bullet");
  EXPECT_EQ(holder->parent(), pm->transform());
  EXPECT_FALSE(holder->gameObject()->activeSelf());
  EXPECT_EQ(go->name(), "Shot(Clone)");
  EXPECT_EQ(go->transform()->parent(), nullptr);
  EXPECT_TRUE(go->activeInHierarchy());
  // A newly made object takes the position as a world position. The manager's own offset of 5 on x
  // plays no part.
  EXPECT_TRUE(VecNear(go->transform()->position(), Vector3(1, 2, 3), 1e-5f));
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 1);
  EXPECT_EQ(pm->CountActivePooled(PrefabType::Bullet), 1);
}

TEST_F(PrefabManagerTest, AReusedObjectLandsAtTheGivenValuesRelativeToTheHolderAndStaysInTheList) {
  pm = manager({{PrefabType::Sphere, "Ball", 3, false}}, StartupPoolMode::Awake, {10, 0, 0});
  const std::vector<GameObject*> parked = pm->pool(PrefabType::Sphere)->pooledObjects();
  ASSERT_EQ(parked.size(), 3u);
  // All three come from the pre-fill, before any spawn.
  EXPECT_EQ(pm->CountInactivePooled(PrefabType::Sphere), 3);
  GameObject* a = pm->Spawn(PrefabType::Sphere, Vector3{1, 2, 3});
  EXPECT_EQ(a, parked[0]);
  EXPECT_EQ(a->transform()->parent(), nullptr);
  // Unlike a new object, a reused one is placed while relative to its holder: the holder is at x =
  // 10, so x = 1 ends up at 11. The object then has no parent but keeps that world position.
  EXPECT_TRUE(VecNear(a->transform()->position(), Vector3(11, 2, 3), 1e-5f));
  // Under a parent the values stay local.
  GameObject* holderOfB = world->CreateGameObject("Parent");
  holderOfB->transform()->setPosition({0, 5, 0});
  GameObject* b = pm->Spawn(PrefabType::Sphere, holderOfB->transform(), Vector3{1, 0, 0});
  EXPECT_EQ(b, parked[1]);
  EXPECT_EQ(b->transform()->parent(), holderOfB->transform());
  EXPECT_TRUE(VecNear(b->transform()->localPosition(), Vector3(1, 0, 0), 1e-6f));
  // Spawned objects stay in the list, so the total remains 3 while the active count rises to 2.
  EXPECT_EQ(pm->CountPooled(PrefabType::Sphere), 3);
  EXPECT_EQ(pm->CountActivePooled(PrefabType::Sphere), 2);
  // Recycled: parked, inactive, under the holder; the next spawn takes the first free in list order.
  pm->Recycle(a);
  EXPECT_EQ(a->transform()->parent(), pm->pool(PrefabType::Sphere)->poolParent.get());
  EXPECT_FALSE(a->activeSelf());
  // The recycled object kept its place at index 0, so it goes out before parked[2]. After that
  // none is free, and since the kind may not grow, the last call throws.
  EXPECT_EQ(pm->Spawn(PrefabType::Sphere), a);
  EXPECT_EQ(pm->Spawn(PrefabType::Sphere), parked[2]);
  EXPECT_THROW(pm->Spawn(PrefabType::Sphere), IndexOutOfRangeException);
}

// The copy-name test decides whether to reuse; what is reused is the first free object.
TEST_F(PrefabManagerTest, RenamedCopiesFollowTheNameTest) {
  struct Case {
    const char* what;
    std::vector<int> renamed;  // positions of the three parked objects given another name
    bool autoScale;
    int expectReusedIndex;  // -1: a new object, -2: the out-of-range error
  };
  const Case cases[] = {
      {"none renamed: the first", {}, false, 0},
      {"the first renamed, others keep the copy name: still the first", {0}, false, 0},
      {"all renamed, auto-scale on: grows", {0, 1, 2}, true, -1},
      {"all renamed, auto-scale off: refused", {0, 1, 2}, false, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own world, and the statics must be cleared so that the new manager is
    // not treated as a second one. The old template pointers die with the old world.
    world = std::make_unique<World>();
    PrefabManager::resetStatics();
    templates.clear();
    pm = manager({{PrefabType::Bullet, "Shot", 3, c.autoScale}});
    const auto parked = pm->pool(PrefabType::Bullet)->pooledObjects();
    for (int i : c.renamed) parked[static_cast<std::size_t>(i)]->setName("Renamed");
    if (c.expectReusedIndex == -2) {
      try {
        pm->Spawn(PrefabType::Bullet);
        ADD_FAILURE() << "no error";
      } catch (const IndexOutOfRangeException& e) {
        EXPECT_EQ(std::string(e.what()), kNoAutoScale);
      }
      // The refused spawn must leave the pool as it was.
      EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 3);
      continue;
    }
    GameObject* got = pm->Spawn(PrefabType::Bullet);
    if (c.expectReusedIndex >= 0) {
      EXPECT_EQ(got, parked[static_cast<std::size_t>(c.expectReusedIndex)]);
      EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 3);
    } else {
      // The result is none of the parked objects, so the pool really grew from 3 to 4 although
      // three inactive objects were there.
      EXPECT_EQ(std::count(parked.begin(), parked.end(), got), 0);
      EXPECT_EQ(got->name(), "Shot(Clone)");
      EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 4);
    }
  }
}

TEST_F(PrefabManagerTest, ARenameBackToTheCopyNameMakesTheKindReusableAgain) {
  pm = manager({{PrefabType::Bullet, "Shot", 1, false}});
  GameObject* only = pm->pool(PrefabType::Bullet)->pooledObjects()[0];
  only->setName("Other");
  // The only object is free, but no free object has the copy name. The manager then tries to grow
  // the pool, which this record forbids.
  EXPECT_THROW(pm->Spawn(PrefabType::Bullet), IndexOutOfRangeException);
  // The name is judged as it is at the time of the spawn, so a rename made after pooling counts in
  // both directions.
  only->setName("Shot(Clone)");
  EXPECT_EQ(pm->Spawn(PrefabType::Bullet), only);
}

TEST_F(PrefabManagerTest, TwoRecordsForOneKindShareAPoolAndTheEarlierRecordDecides) {
  // Pre-fill visits the later record first; lookups (template, auto-scale) use the earlier one.
  pm = manager({{PrefabType::Capsule, "Early", 1, false}, {PrefabType::Capsule, "Late", 2, true}});
  EXPECT_EQ(names(PrefabType::Capsule), (std::vector<std::string>{"Late(Clone)", "Late(Clone)", "Early(Clone)"}));
  // Both records feed one pool, so there is a single entry with three objects.
  EXPECT_EQ(pm->pooledObjects.size(), 1u);
  // An inactive "Early(Clone)" exists, so the first free object (a "Late" copy) is reused.
  EXPECT_EQ(pm->Spawn(PrefabType::Capsule)->name(), "Late(Clone)");
  EXPECT_EQ(pm->Spawn(PrefabType::Capsule)->name(), "Late(Clone)");
  // Only after both "Late" copies are out does the "Early" copy come up, because it is last in the
  // list.
  EXPECT_EQ(pm->Spawn(PrefabType::Capsule)->name(), "Early(Clone)");
  try {
    // The later record allows growth, but the earlier one does not, and the earlier one is asked.
    pm->Spawn(PrefabType::Capsule);
    ADD_FAILURE() << "the earlier record does not auto-scale";
  } catch (const IndexOutOfRangeException& e) {
    EXPECT_NE(std::string(e.what()).find("auto-scale the pool of 'Capsule'"), std::string::npos);
  }
}

TEST_F(PrefabManagerTest, AKindWithoutTemplateIsRefusedAndLeavesNoPool) {
  pm = manager({{PrefabType::Birds, "", 4, true}});
  // Birds has a record without a template and Cylinder has no record at all. Both end in the same
  // error.
  for (PrefabType kind : {PrefabType::Birds, PrefabType::Cylinder}) {
    try {
      pm->Spawn(kind);
      ADD_FAILURE() << "no error";
    } catch (const MissingReferenceException& e) {
      EXPECT_EQ(std::string(e.what()),
                "PrefabManager-" + prefabTypeName(kind) + " do not has Prefab reference in the 'prefabsData' list");
    }
    EXPECT_EQ(pm->pool(kind), nullptr);
  }
  EXPECT_EQ(pm->CountAllPooled(), 0);
  // Growing the pool directly is refused in the same way and must not create an empty pool on the
  // way.
  EXPECT_THROW(pm->IncrementPool(PrefabType::Birds, 1), MissingReferenceException);
  EXPECT_EQ(pm->pool(PrefabType::Birds), nullptr);
  EXPECT_EQ(pm->transform()->childCount(), 0);  // no holder left behind
}

TEST_F(PrefabManagerTest, AFirstSpawnRefusedForAutoScaleKeepsTheEmptyPoolAndItsHolder) {
  pm = manager({{PrefabType::Bullet, "Shot", 0, false}});
  try {
    pm->Spawn(PrefabType::Bullet);
    ADD_FAILURE() << "no error";
  } catch (const IndexOutOfRangeException& e) {
    EXPECT_EQ(std::string(e.what()), kNoAutoScale);
  }
  // A missing template leaves nothing behind, but here the template exists, so pool and holder
  // were made before the growth check refused the spawn.
  ASSERT_NE(pm->pool(PrefabType::Bullet), nullptr);
  EXPECT_EQ(pm->pool(PrefabType::Bullet)->poolParent->gameObject()->name(), "Bullet");
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 0);
  // IncrementPool adds objects even though auto-scale is off, because that flag limits only the
  // growth caused by a spawn.
  pm->IncrementPool(PrefabType::Bullet, 2);
  EXPECT_EQ(pm->CountInactivePooled(PrefabType::Bullet), 2);
}

TEST_F(PrefabManagerTest, DestroyingTakesTheFirstObjectsAndNeverHandsThemOutAgain) {
  struct Case {
    int howMany;
    int left;
  };
  // Asking for more than the three objects takes them all, while zero and negative counts take
  // none.
  for (const Case c : {Case{10, 0}, Case{3, 0}, Case{2, 1}, Case{0, 3}, Case{-1, 3}}) {
    SCOPED_TRACE(c.howMany);
    world = std::make_unique<World>();
    PrefabManager::resetStatics();
    templates.clear();
    pm = manager({{PrefabType::Bullet, "Shot", 3, true}});
    const auto objects = pm->pool(PrefabType::Bullet)->pooledObjects();
    // Refs turn false once their object is destroyed, so they can be tested after the frame, when
    // plain pointers could not.
    const std::vector<Ref<GameObject>> before(objects.begin(), objects.end());
    pm->Spawn(PrefabType::Bullet);  // one in use: destroyed all the same
    pm->DestroyPooled(PrefabType::Bullet, c.howMany);
    EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), c.left);
    // Within the same frame, before the destroys are carried out.
    GameObject* next = pm->Spawn(PrefabType::Bullet);
    // Objects are taken from the front of the list. With one left out of three, firstKept is 2, so
    // indexes 0 and 1 must never be returned and index 2 must survive.
    const std::size_t firstKept = before.size() - static_cast<std::size_t>(c.left);
    for (std::size_t i = 0; i < firstKept; ++i) EXPECT_NE(next, before[i].get());
    // Now the destroys are carried out, and exactly the objects before firstKept are gone.
    frame();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(bool(before[i]), i >= firstKept);
  }
}

TEST_F(PrefabManagerTest, DestroyAllLeavesTheHolderAndTheEntryAndKindsWithoutPoolAreKeyErrors) {
  pm = manager({{PrefabType::Bullet, "Shot", 2, true}, {PrefabType::Sphere, "Ball", 1, true}});
  pm->DestroyAll();
  EXPECT_EQ(pm->CountAllPooled(), 0);
  EXPECT_NE(pm->pool(PrefabType::Bullet), nullptr);
  frame();
  EXPECT_TRUE(pm->pool(PrefabType::Bullet)->poolParent);
  // The pool entry is empty but still usable, so this spawn makes a new object under the same
  // entry.
  EXPECT_EQ(pm->Spawn(PrefabType::Bullet)->name(), "Shot(Clone)");
  // Operations that change a pool throw for a kind that has none, while the counting calls below
  // simply answer 0.
  EXPECT_THROW(pm->RecycleAll(PrefabType::Capsule), KeyNotFoundException);
  EXPECT_THROW(pm->DestroyAll(PrefabType::Capsule), KeyNotFoundException);
  EXPECT_THROW(pm->DestroyPooled(PrefabType::Capsule, 1), KeyNotFoundException);
  EXPECT_EQ(pm->CountPooled(PrefabType::Capsule), 0);
  EXPECT_EQ(pm->CountActivePooled(PrefabType::Capsule), 0);
  EXPECT_EQ(pm->CountInactivePooled(PrefabType::Capsule), 0);
}

TEST_F(PrefabManagerTest, ObjectsChangedBehindThePoolsBackAreCountedAndReusedAsTheyAre) {
  pm = manager({{PrefabType::Bullet, "Shot", 0, true}});
  // The pool starts empty, so the four spawns create four objects and the list order is a, b, c,
  // d.
  GameObject* a = pm->Spawn(PrefabType::Bullet);
  GameObject* b = pm->Spawn(PrefabType::Bullet);
  GameObject* c = pm->Spawn(PrefabType::Bullet);
  GameObject* d = pm->Spawn(PrefabType::Bullet);
  EXPECT_EQ(pm->CountInactivePooled(PrefabType::Bullet), 0);
  // Deactivated by a caller (not recycled): free where it hangs.
  c->SetActive(false);
  EXPECT_EQ(pm->CountInactivePooled(PrefabType::Bullet), 1);
  // Inactive through its parent: free as well, and earlier in the list.
  GameObject* crate = world->CreateGameObject("Crate");
  b->transform()->SetParent(crate->transform());
  crate->SetActive(false);
  EXPECT_EQ(pm->CountInactivePooled(PrefabType::Bullet), 2);
  // Destroyed by a caller: gone at once, though it is freed only at the end of the frame.
  world->Destroy(a);
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 3);
  a->SetActive(false);  // still alive this frame: must not come back as free
  // b comes before c in the list and so goes out first, although c became free earlier. With a
  // gone and d in use, the third spawn has to make a new object.
  EXPECT_EQ(pm->Spawn(PrefabType::Bullet), b);
  EXPECT_EQ(pm->Spawn(PrefabType::Bullet), c);
  GameObject* fresh = pm->Spawn(PrefabType::Bullet);
  EXPECT_NE(fresh, a);
  // Three were left after a was destroyed, and the new object makes four.
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 4);
  // A destroyed parent takes its pooled child with it.
  fresh->transform()->SetParent(crate->transform());
  const Ref<GameObject> freshRef = fresh;
  world->Destroy(crate);
  EXPECT_FALSE(pm->pool(PrefabType::Bullet)->contains(fresh));  // gone at the request
  frame();
  EXPECT_FALSE(freshRef);
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 3);  // b was spawned out of the crate before
  EXPECT_TRUE(d->alive());
  // The three left are b, c and d. RecycleAll takes them back wherever they hang.
  pm->RecycleAll();
  EXPECT_EQ(pm->CountInactivePooled(PrefabType::Bullet), 3);
}

TEST_F(PrefabManagerTest, ManyDropsKeepTheListOrder) {
  pm = manager({{PrefabType::Bullet, "Shot", 300, false}});
  const auto all = pm->pool(PrefabType::Bullet)->pooledObjects();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (i % 3 != 2) world->Destroy(all[i]);  // enough holes to squeeze the list
  frame();
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 100);
  EXPECT_EQ(pm->Spawn(PrefabType::Bullet), all[2]);
  // Switching a parked object on and off may neither remove it from the free ones nor move it, so
  // it must still come out before all[8].
  all[5]->SetActive(true);
  all[5]->SetActive(false);
  EXPECT_EQ(pm->Spawn(PrefabType::Bullet), all[5]);
  EXPECT_EQ(pm->Spawn(PrefabType::Bullet), all[8]);
  EXPECT_EQ(pm->CountActivePooled(PrefabType::Bullet), 3);
}

TEST_F(PrefabManagerTest, RecyclingAnUnpooledObjectWarnsAndDestroysIt) {
  pm = manager({{PrefabType::Bullet, "Shot", 1, false}});
  // The object was never spawned from a pool, so there is no holder to park it under. The Ref
  // shows when it is gone.
  const Ref<GameObject> stray = world->CreateGameObject("Stray");
  pm->Recycle(stray.get());
  EXPECT_TRUE(log.contains("Destroying unpooled object with name: Stray"));
  frame();
  EXPECT_FALSE(stray);
}

TEST_F(PrefabManagerTest, StartupModesAndTheOnceOnlyPreFill) {
  pm = manager({{PrefabType::Bullet, "Shot", 2, false}}, StartupPoolMode::Start);
  // In Start mode waking creates nothing; the pools are filled during the first frame.
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 0);
  frame();
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 2);
  // A second call must not add two more objects, since the pre-fill runs once per manager.
  pm->CreateStartupPool();
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 2);

  world = std::make_unique<World>();
  PrefabManager::resetStatics();
  templates.clear();
  pm = manager({{PrefabType::Bullet, "Shot", 2, false}}, StartupPoolMode::CallManually);
  frame();
  // In CallManually mode neither the wake-up nor a frame fills the pools. Only the explicit call
  // does.
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 0);
  pm->CreateStartupPool();
  EXPECT_EQ(pm->CountPooled(PrefabType::Bullet), 2);
}

TEST_F(PrefabManagerTest, ASecondManagerBuildsItsPreFillAndGoesWithIt) {
  pm = manager({{PrefabType::Bullet, "Shot", 1, false}});
  PrefabManager* second = manager({{PrefabType::Bullet, "Shot", 2, false}});
  // The second manager still fills its own pool while waking. Its removal is carried out in the
  // next frame, so the count can be read here.
  EXPECT_EQ(second->CountPooled(PrefabType::Bullet), 2);
  const Ref<GameObject> prefilled = second->pool(PrefabType::Bullet)->pooledObjects()[0];
  const Ref<GameObject> secondObject = second->gameObject();
  frame();
  // The pre-filled objects hang below the second manager and go with it, while the first manager
  // stays alive.
  EXPECT_FALSE(prefilled);
  EXPECT_FALSE(secondObject);
  EXPECT_TRUE(pm->gameObject()->alive());
}

TEST_F(PrefabManagerTest, TypedSpawnsReturnTheComponentAndRecycleSelfGivesTheObjectBack) {
  GameObject* tmpl = templateNamed("Timed");
  // The component has to be on the template before the manager spawns from it, because the copies
  // take it from there.
  tmpl->AddComponent<RecycleSelf>()->life = 0.5f;
  pm = manager({{PrefabType::FeverBullet, "Timed", 0, true}});
  RecycleSelf* r = pm->Spawn<RecycleSelf>(PrefabType::FeverBullet, Vector3{0, 1, 0});
  ASSERT_NE(r, nullptr);
  // The object has no such component, so the result is null, but an object was spawned all the
  // same. That is why two are counted at the end.
  EXPECT_EQ(pm->Spawn<PrefabManager>(PrefabType::FeverBullet), nullptr);
  // With a life of 0.5 s, 27 frames (0.45 s) are too early. Six more bring the time to 0.55 s,
  // after which both objects are back.
  seconds(0.45f);
  EXPECT_TRUE(r->gameObject()->activeInHierarchy());
  seconds(0.1f);
  EXPECT_FALSE(r->gameObject()->activeInHierarchy());
  EXPECT_EQ(pm->CountInactivePooled(PrefabType::FeverBullet), 2);
}

TEST_F(PrefabManagerTest, APressOnARecycleOnSelectObjectGivesItBack) {
  world->addModule<InputModule>();
  world->addModule<PhysicsWorld>();
  world->addModule<ColliderPointerEvents>();
  GameObject* cam = world->CreateGameObject("Main Camera");
  cam->setTag("MainCamera");
  // The camera stands 10 units behind the origin, looking along +z, so the centre of the screen
  // lies over the sphere spawned there.
  cam->transform()->setPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  GameObject* tmpl = templateNamed("Target");
  tmpl->AddComponent<SphereCollider>()->radius = 1.0f;
  tmpl->AddComponent<RecycleOnSelect>();
  pm = manager({{PrefabType::Sphere, "Target", 1, false}});
  GameObject* go = pm->Spawn(PrefabType::Sphere, Vector3{0, 0, 0});
  frame();
  const Vector2 centre{static_cast<float>(world->screen().width) / 2, static_cast<float>(world->screen().height) / 2};
  // Only the press is sent and never a release, so the object must be given back on the press
  // itself.
  world->module<InputModule>()->pointerDown(centre);
  frame();
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_EQ(go->transform()->parent(), pm->pool(PrefabType::Sphere)->poolParent.get());
}

TEST_F(PrefabManagerTest, TheDemoSpawnsOnTheNumberKeysAndRecyclesAllOnZero) {
  world->addModule<InputModule>();
  pm = manager({{PrefabType::Birds, "Bird", 0, true},
                {PrefabType::Sphere, "Ball", 0, true},
                {PrefabType::Capsule, "Pill", 0, true},
                {PrefabType::Cylinder, "Can", 0, true}});
  GameObject* host = world->CreateGameObject("Demo");
  host->AddComponent<Demo>()->spawnPosition = {0, 2, 0};
  auto& input = *world->module<InputModule>();
  // Each key goes down and up in separate frames, so the second Num4 counts as a new press and
  // gives a second Cylinder.
  for (Key k : {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num4}) {
    input.keyDown(k);
    frame();
    input.keyUp(k);
    frame();
  }
  EXPECT_EQ(pm->CountActivePooled(PrefabType::Birds), 1);
  EXPECT_EQ(pm->CountActivePooled(PrefabType::Cylinder), 2);
  EXPECT_TRUE(VecNear(pm->pool(PrefabType::Sphere)->pooledObjects()[0]->transform()->position(), Vector3(0, 2, 0)));
  input.keyDown(Key::Num0);
  frame();
  // Zero takes all five objects back without destroying any: they still count as pooled, but none
  // is active.
  EXPECT_EQ(pm->CountAllPooled(), 5);
  for (PrefabType k : {PrefabType::Birds, PrefabType::Sphere, PrefabType::Capsule, PrefabType::Cylinder})
    EXPECT_EQ(pm->CountActivePooled(k), 0);
}

}  // namespace
}  // namespace tw::test
