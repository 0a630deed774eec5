// Type queries on components: by a component's own class, a base class or a base that is not a
// component, for components made through make() and made otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/World.hpp"

namespace tw::test {
namespace {

struct Shape : Component {};
struct Circle : Shape {};
struct Ring final : Circle {};
struct Plain : Component {};
// Not a component, and a second base: a Speaker's Listener part lies past its Component part.
struct Listener {
  virtual ~Listener() = default;
  [[nodiscard]] virtual int heard() const { return 0; }
};
struct Speaker final : Component, Listener {
  [[nodiscard]] int heard() const override { return 9; }
};

TEST(ComponentType, QueriesFindTheClassItsDerivedClassesAndOtherBasesInOrder) {
  World world;
  GameObject* go = world.CreateGameObject("a");
  auto* circle = go->AddComponent<Circle>();
  auto* speaker = go->AddComponent<Speaker>();
  auto* ring = static_cast<Ring*>(go->AddComponent(std::make_unique<Ring>()));  // not through make()
  GameObject* other = world.CreateGameObject("b");
  auto* plain = other->AddComponent<Plain>();

  EXPECT_EQ(go->GetComponent<Circle>(), circle);
  EXPECT_EQ(go->GetComponents<Shape>(), (std::vector<Shape*>{circle, ring}));
  EXPECT_EQ(go->GetComponents<Ring>(), (std::vector<Ring*>{ring}));
  EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
  EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
  Listener* listener = go->GetComponent<Listener>();
  ASSERT_EQ(listener, static_cast<Listener*>(speaker));
  EXPECT_EQ(listener->heard(), 9);
  // What was learnt of one class answers nothing wrongly for another.
  EXPECT_EQ(other->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(other->GetComponent<Listener>(), nullptr);
  EXPECT_EQ(other->GetComponent<Component>(), other->transform());
  EXPECT_EQ(world.FindObjectsOfType<Component>(), (std::vector<Component*>{circle, speaker, ring, plain}));
  EXPECT_EQ(world.FindObjectOfType<Listener>(), listener);

  world.DestroyImmediate(circle);
  EXPECT_EQ(go->GetComponent<Shape>(), ring);
}

template <int N>
struct Numbered final : Shape {};

template <int... N>
std::vector<Component*> addNumbered(World& world, std::integer_sequence<int, N...>) {
  return {world.CreateGameObject("n")->AddComponent<Numbered<N>>()...};
}

TEST(ComponentType, ManyClassesAskedAboutStayApart) {
  // More classes than a query's first table holds: each answer survives the table growing.
  World world;
  const std::vector<Component*> made = addNumbered(world, std::make_integer_sequence<int, 40>());
  for (int round = 0; round < 2; ++round)
    for (Component* c : made) {
      EXPECT_EQ(c->GetComponent<Shape>(), c);
      EXPECT_EQ(c->GetComponent<Circle>(), nullptr);
      EXPECT_EQ(c->GetComponent<Listener>(), nullptr);
    }
}

}  // namespace
}  // namespace tw::test
