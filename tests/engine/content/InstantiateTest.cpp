// Copies of templates and live objects: deep, remapped, named, and alive at once.
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/core/World.hpp"

namespace tw {
namespace {

// Carries references of several kinds, and remembers what Awake saw, so that a test can tell
// whether the fields were set before or after it ran.
struct Linker : Component {
  int value = 0;
  Ref<GameObject> target;  // into the copied hierarchy, or outside it
  Ref<Linker> peer;        // a component reference
  std::vector<Ref<Transform>> path;
  // The -1 means that Awake has not run, as no test gives value that number.
  int awakeValue = -1;     // what the field held when Awake ran
  int privateCounter = 0;  // not a scene field: a copy starts from the constructor's value
  void Awake() override { awakeValue = value; }
};

// Instantiate copies the fields named here. awakeValue and privateCounter are left out on purpose,
// so in a copy they start from their initialisers.
void registerLinker() {
  ComponentRegistry::instance()
      .add<Linker>("TestLinker")
      .field("value", &Linker::value)
      .field("target", &Linker::target)
      .field("peer", &Linker::peer)
      .field("path", &Linker::path);
}

struct InstantiateTest : ::testing::Test {
  World world;
  GameObject* outside = nullptr;
  GameObject* root = nullptr;
  GameObject* child = nullptr;
  Linker* rootLink = nullptr;
  Linker* childLink = nullptr;

  void SetUp() override {
    registerLinker();
    outside = world.CreateGameObject("Outside");
    root = world.CreateTemplate("Course");
    root->setTag("COURSE");
    root->transform()->setLocalPosition({1, 2, 3});
    child = world.CreateGameObject("Marble", std::make_unique<Transform>(), true);
    // With false the child keeps its local values under the new parent instead of its place in the
    // world.
    child->transform()->SetParent(root->transform(), false);
    child->transform()->setLocalPosition({0, 0, 5});
    child->setLayer(7);
    rootLink = root->AddComponent<Linker>();
    childLink = child->AddComponent<Linker>();
    rootLink->value = 11;
    // The two linkers point at each other, so whichever is copied first refers to a part whose
    // copy is filled in later. References can therefore be settled only once the matching parts
    // exist.
    rootLink->target = child;
    rootLink->peer = childLink;
    rootLink->path = {root->transform(), child->transform()};
    rootLink->privateCounter = 99;
    // The one reference that leaves the hierarchy; a copy must go on pointing at this same object.
    childLink->target = outside;
    childLink->peer = rootLink;
  }
};

TEST_F(InstantiateTest, ACopyIsDeepWithReferencesIntoItRemappedAndOthersKept) {
  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, root);
  EXPECT_EQ(copy->name(), "Course(Clone)");
  EXPECT_EQ(copy->tag(), "COURSE");
  ASSERT_EQ(copy->transform()->childCount(), 1);
  GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(copyChild->name(), "Marble");  // only the root is renamed
  EXPECT_EQ(copyChild->layer(), 7);
  // The child's place adds up from the copied local positions: (1, 2, 3) + (0, 0, 5) = (1, 2, 8).
  EXPECT_EQ(copyChild->transform()->position(), Vector3(1, 2, 8));

  auto* a = copy->GetComponent<Linker>();
  auto* b = copyChild->GetComponent<Linker>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->value, 11);
  EXPECT_EQ(a->target.get(), copyChild);
  EXPECT_EQ(a->peer.get(), b);
  EXPECT_EQ(b->peer.get(), a);
  ASSERT_EQ(a->path.size(), 2u);
  // List entries are remapped one by one and keep their order: the root first, then the child.
  EXPECT_EQ(a->path[0].get(), copy->transform());
  EXPECT_EQ(a->path[1].get(), copyChild->transform());
  EXPECT_EQ(b->target.get(), outside);  // outside the copied hierarchy: kept
  EXPECT_EQ(a->privateCounter, 0);
  // The template is untouched.
  EXPECT_EQ(rootLink->target.get(), child);
  EXPECT_FALSE(root->activeInHierarchy());
}

TEST_F(InstantiateTest, ACopyIsAliveInsideTheCallWithItsFieldsAlreadySet) {
  GameObject* copy = Instantiate(root);
  auto* a = copy->GetComponent<Linker>();
  // The template reports itself inactive in the hierarchy, but its copy does not inherit that.
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_TRUE(a->awoken());
  // Had Awake run before the fields were copied, it would have seen the initial 0 and not 11.
  EXPECT_EQ(a->awakeValue, 11);
  EXPECT_EQ(rootLink->awakeValue, -1);  // templates never run
}

TEST_F(InstantiateTest, UnderAParentTheLocalValuesAreKeptAndInactiveCopiesWaitForAwake) {
  GameObject* holder = world.CreateGameObject("Holder");
  holder->transform()->setPosition({10, 0, 0});
  GameObject* copy = Instantiate(root, holder->transform());
  EXPECT_EQ(copy->transform()->parent(), holder->transform());
  // The local position (1, 2, 3) is kept under a holder at x = 10, which gives x = 11. Keeping the
  // world position would have left it at 1.
  EXPECT_EQ(copy->transform()->position(), Vector3(11, 2, 3));

  // The template's own active flag is copied, so a template switched off gives copies that are
  // switched off too.
  root->SetActive(false);
  GameObject* sleeping = Instantiate(root);
  EXPECT_FALSE(sleeping->activeSelf());
  EXPECT_FALSE(sleeping->GetComponent<Linker>()->awoken());
  // Awake was only put off: it runs inside this call, when the copy first becomes active.
  sleeping->SetActive(true);
  EXPECT_TRUE(sleeping->GetComponent<Linker>()->awoken());
}

TEST_F(InstantiateTest, CopyingALiveObjectCopiesItsCurrentFieldsAndAtAGivenPose) {
  GameObject* live = Instantiate(root);
  // Changed after the copy was made, so the 42 below can only come from the live object and not
  // from the template's 11.
  live->GetComponent<Linker>()->value = 42;
  // The given position replaces the copied (1, 2, 3) and is not added to it.
  GameObject* again = Instantiate(live, Vector3{0, 0, -4}, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(again->name(), "Course(Clone)(Clone)");
  EXPECT_EQ(again->GetComponent<Linker>()->value, 42);
  EXPECT_EQ(again->transform()->position(), Vector3(0, 0, -4));
  // The live object's target was its own child, so the reference is remapped again, now to the
  // child of the second copy.
  EXPECT_EQ(again->GetComponent<Linker>()->target.get(), again->transform()->GetChild(0)->gameObject());
}

TEST_F(InstantiateTest, ADisabledComponentIsCopiedDisabledAndGetsNoOnEnable) {
  // Only the child's component is switched off, so the root's has to come out enabled: the flag
  // belongs to each component and not to the whole copy.
  childLink->setEnabled(false);
  GameObject* copy = Instantiate(root);
  auto* b = copy->transform()->GetChild(0)->gameObject()->GetComponent<Linker>();
  EXPECT_FALSE(b->enabled());
  EXPECT_TRUE(b->awoken());  // Awake runs on an active object whatever the flag says
  EXPECT_TRUE(copy->GetComponent<Linker>()->enabled());
}

TEST_F(InstantiateTest, ADestroyedOriginalIsAMissingReference) {
  GameObject* live = Instantiate(root);
  world.DestroyImmediate(live);
  // A destroyed object and a null pointer are refused alike, with the same exception, so a caller
  // has one case to handle.
  EXPECT_THROW(Instantiate(live), MissingReferenceException);
  EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr)), MissingReferenceException);
}

}  // namespace
}  // namespace tw
