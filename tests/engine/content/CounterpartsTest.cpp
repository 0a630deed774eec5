// A copy of a surviving hierarchy standing down for the survivor: fields taken over, references
// redirected.
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/Counterparts.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/core/World.hpp"

namespace tw {
namespace {

// One field for each kind the copying must handle: a plain value, an object reference, a component
// reference and a list of references.
struct Holder : Component {
  int value = 0;
  Ref<GameObject> target;
  Ref<Holder> peer;
  std::vector<Ref<GameObject>> list;
};

struct CounterpartsTest : ::testing::Test {
  World world;
  GameObject* survivor = nullptr;
  GameObject* copy = nullptr;

  void SetUp() override {
    ComponentRegistry::instance()
        .add<Holder>("TestHolder")
        .field("value", &Holder::value)
        .field("target", &Holder::target)
        .field("peer", &Holder::peer)
        .field("list", &Holder::list);
    // Shell { Holder -> Panel, Peer }, Panel, Peer { Holder }
    survivor = world.CreateGameObject("Shell");
    GameObject* panel = world.CreateGameObject("Panel");
    panel->transform()->SetParent(survivor->transform());
    GameObject* peer = world.CreateGameObject("Peer");
    peer->transform()->SetParent(survivor->transform());
    // The survivor's holder points only at its own children, so in the copy made below every one
    // of these references has a counterpart to be moved to.
    auto* h = survivor->AddComponent<Holder>();
    h->target = panel;
    h->peer = peer->AddComponent<Holder>();
    copy = Instantiate(survivor);  // references into the copy point at the copy's parts
  }
  // Children keep the order in which they were attached, in the survivor as in its copy: 0 is
  // Panel and 1 is Peer.
  static GameObject* part(GameObject* root, int i) { return root->transform()->GetChild(i)->gameObject(); }
};

// Works in two steps that do different jobs: copyFields carries the copy's values over to the
// survivor, and redirect then moves the references held by the rest of the world.
TEST_F(CounterpartsTest, TheSurvivorTakesTheCopysFieldsAndEveryReferenceIntoTheCopyMovesToIt) {
  GameObject* screen = world.CreateGameObject("ScreenThing");
  auto* copyRoot = copy->GetComponent<Holder>();
  copyRoot->value = 7;
  copyRoot->list = {screen, part(copy, 0)};  // the copy's wiring: one outside, one of its own
  GameObject* button = world.CreateGameObject("Button");
  auto* outside = button->AddComponent<Holder>();
  outside->target = part(copy, 0);
  outside->peer = part(copy, 1)->GetComponent<Holder>();
  outside->list = {copy, screen};
  // A control: it already points at the survivor, so redirect has to leave it as it is.
  auto* untouched = world.CreateGameObject("Other")->AddComponent<Holder>();
  untouched->target = part(survivor, 0);

  // Pairs each part of the first hierarchy with its match in the second, and of() goes from the
  // copy's part to the survivor's.
  const Counterparts parts(*copy, *survivor);
  EXPECT_EQ(parts.of(part(copy, 1)->GetComponent<Holder>()), part(survivor, 1)->GetComponent<Holder>());
  auto* kept = survivor->GetComponent<Holder>();
  // The destination comes first. References are translated on the way: the list {screen, copy's
  // Panel} arrives as {screen, survivor's Panel}, because screen has no counterpart and is kept.
  parts.copyFields(*kept, *copyRoot);
  EXPECT_EQ(kept->value, 7);
  EXPECT_EQ(kept->list, (std::vector<Ref<GameObject>>{screen, part(survivor, 0)}));
  EXPECT_EQ(kept->peer.get(), part(survivor, 1)->GetComponent<Holder>());

  // Until this call outside still points into the copy. The root is mapped like its parts, so the
  // list {copy, screen} becomes {survivor, screen} with its order unchanged.
  parts.redirect(world);
  EXPECT_EQ(outside->target.get(), part(survivor, 0));
  EXPECT_EQ(outside->peer.get(), part(survivor, 1)->GetComponent<Holder>());
  EXPECT_EQ(outside->list, (std::vector<Ref<GameObject>>{survivor, screen}));
  EXPECT_EQ(untouched->target.get(), part(survivor, 0));
}

}  // namespace
}  // namespace tw
