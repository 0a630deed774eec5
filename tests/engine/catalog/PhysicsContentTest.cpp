// The physics types as content names and copies them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/core/Transform.hpp"
#include "tests/engine/physics/PhysicsFixture.hpp"

namespace tw::test {
namespace {

// Adds the registered component types to the physics fixture, whose world, ground() and steps()
// the test uses. Instantiate copies the fields that are registered, so this has to happen before a
// test makes a copy.
struct PhysicsContent : PhysicsTest {
  PhysicsContent() { registerEngineComponents(ComponentRegistry::instance()); }
};

TEST_F(PhysicsContent, RegisteredFieldsAreCopiedByInstantiateAndTheCopySimulates) {
  GameObject* tmpl = world.CreateTemplate("Marble");
  auto* rb = tmpl->AddComponent<Rigidbody>();
  rb->mass = 3.0f;
  rb->drag = 0.5f;
  // One position axis and one rotation axis are joined, so a copy that kept a single flag would
  // differ. Y stays free, which lets the copy fall later.
  rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationZ;
  auto* sc = tmpl->AddComponent<SphereCollider>();
  sc->radius = 0.25f;
  sc->center = {0, 0.1f, 0};
  sc->isTrigger = true;
  ground();

  // The given position replaces the template's own, so the copy starts at y = 3 while the template
  // stays at 0.
  GameObject* copy = Instantiate(tmpl, Vector3{0, 3, 0}, Quaternion::identity());
  auto* crb = copy->GetComponent<Rigidbody>();
  auto* csc = copy->GetComponent<SphereCollider>();
  EXPECT_EQ(crb->mass, 3.0f);
  EXPECT_EQ(crb->drag, 0.5f);
  EXPECT_EQ(crb->constraints, rb->constraints);
  EXPECT_EQ(csc->radius, 0.25f);
  EXPECT_EQ(csc->center, sc->center);
  EXPECT_TRUE(csc->isTrigger);
  steps(10);
  EXPECT_LT(copy->transform()->position().y, 3.0f);  // a trigger only: it falls through everything
  EXPECT_EQ(tmpl->transform()->position().y, 0.0f);  // the template never runs
}

// Content gives the frozen axes by name, as an array of names, or as the number of their bits.
TEST(RigidbodyContent, ConstraintsTakeNamesAnArrayOfNamesOrTheirBitsAndRefuseOthers) {
  // The constraints field refers to no object or asset, so a context whose lookups all return null
  // is enough to load it.
  struct NoReferences : LoadContext {
    GameObject* objectAt(std::string_view) override { return nullptr; }
    GameObject* templateAt(std::string_view) override { return nullptr; }
    Object* assetAt(const std::type_info&, std::string_view) override { return nullptr; }
  } ctx;
  registerEngineComponents(ComponentRegistry::instance());
  // Looked up by the names content uses, so the test goes through the registered loader and not
  // the C++ member.
  const FieldInfo* field = ComponentRegistry::instance().find("Rigidbody")->field("constraints");
  ASSERT_TRUE(field);
  World world;
  world.addModule<PhysicsWorld>();
  auto* rb = world.CreateGameObject("rb")->AddComponent<Rigidbody>();
  using RC = RigidbodyConstraints;
  // The numbers are sums of bits: 6 is 2 + 4, the X and Y positions, and 124 is 4 + 8 + 16 + 32 +
  // 64, the Y and Z positions with all three rotations. The axes therefore take bits 1 to 6.
  const std::pair<const char*, RC> good[] = {
      {R"(["FreezePositionY", "FreezeRotationX"])", RC::FreezePositionY | RC::FreezeRotationX},
      {R"(["FreezePositionY", "FreezePositionZ", "FreezeRotation"])", static_cast<RC>(124)},
      {R"("FreezeAll")", RC::FreezeAll},
      {R"([])", RC::None},
      {R"(6)", RC::FreezePositionX | RC::FreezePositionY},
  };
  for (const auto& [text, want] : good) {
    // Cleared for each row, so that a value left by the row before cannot pass for this one's
    // result.
    rb->constraints = RC::None;
    field->load(*rb, nlohmann::json::parse(text), ctx);
    EXPECT_EQ(rb->constraints, want) << text;
  }
  // Each row breaks the rule in its own way: an unknown name, a bit below the axes, a bit above
  // them, a negative number and a wrong kind. In two's complement -2 has bits 1 to 6 set, just
  // like FreezeAll, so a test of those bits alone would let it through.
  const std::pair<const char*, const char*> bad[] = {
      {R"(["FreezePositionW"])", "not 'FreezePositionW'"},
      {R"(1)", "not 1"},  // bit 0 is no axis
      {R"(128)", "not 128"},
      {R"(-2)", "not -2"},
      {R"([true])", "not a boolean"},
  };
  for (const auto& [text, why] : bad) {
    try {
      field->load(*rb, nlohmann::json::parse(text), ctx);
      ADD_FAILURE() << "accepted " << text;
    } catch (const FieldError& e) {
      // The message first lists the accepted names, then says what was found instead, and both
      // halves are checked.
      EXPECT_NE(e.expected.find("names from None, FreezePositionX"), std::string::npos) << e.expected;
      EXPECT_NE(e.expected.find(why), std::string::npos) << e.expected;
    }
  }
}

}  // namespace
}  // namespace tw::test
