// The UI's components as content files name them: placed widgets, and buttons bound to a call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/content/SceneLoader.hpp"
#include "tests/engine/ui/UiScene.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

using test::UiScene;

class UiContentTest : public ::testing::Test {
 protected:
  void SetUp() override { registerEngineComponents(ComponentRegistry::instance()); }
  test::TempDir tmp_{"tw-ui-"};
  std::filesystem::path dir_ = tmp_.path();
};

TEST_F(UiContentTest, AScenePlacesWidgetsAndACopyKeepsTheirPlaces) {
  std::ofstream(dir_ / "ui.json") << R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "referenceResolution": [400, 200]}],
     "children": [
       {"name": "Retry", "components": [
         {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
          "sizeDelta": [80, 40], "anchoredPosition": [-10, 10]},
         {"type": "Image", "color": "#FF9500"},
         {"type": "Button"}]}]}]})";
  UiScene s;
  s.world.addModule<AssetStore>(s.world, dir_);
  loadSceneFile(s.world, dir_ / "ui.json");
  GameObject* retry = s.world.Find("Retry");
  ASSERT_NE(retry, nullptr);
  // A RectTransform listed among the components takes the place of the object's plain transform,
  // so the cast succeeds.
  auto* rt = dynamic_cast<RectTransform*>(retry->transform());
  ASSERT_NE(rt, nullptr);
  // Corners start at the lower left, so c[0] is the lower left and c[2] the upper right.
  Vector3 c[4];
  s.events->layout();
  rt->GetWorldCorners(c);
  // 400 x 200 units on 200 x 100 pixels: 40 x 20 pixels, 5 from the lower-right corner.
  EXPECT_FLOAT_EQ(c[0].x, 155.0f);
  // Each unit is half a pixel wide here. Anchor and pivot are both the lower-right corner, so the
  // right edge lies at 200 - 10 * 0.5 = 195 and the left at 195 - 80 * 0.5 = 155. The bottom is at
  // 10 * 0.5 = 5 and the top at 5 + 40 * 0.5 = 25.
  EXPECT_FLOAT_EQ(c[0].y, 5.0f);
  EXPECT_FLOAT_EQ(c[2].x, 195.0f);
  EXPECT_FLOAT_EQ(c[2].y, 25.0f);

  // The copy goes under the same Canvas as the original, so equal fields must give it equal
  // corners after the next layout.
  GameObject* copy = Instantiate(retry, retry->transform()->parent());
  auto* crt = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(crt, nullptr);
  EXPECT_EQ(crt->anchoredPosition(), (Vector2{-10, 10}));
  EXPECT_EQ(crt->sizeDelta(), (Vector2{80, 40}));
  EXPECT_EQ(crt->pivot(), (Vector2{1, 0}));
  s.events->layout();
  crt->GetWorldCorners(c);
  EXPECT_FLOAT_EQ(c[0].x, 155.0f);
}

// A target for button bindings. The constructor publishes the method under the name "bump", and
// since the call captures this, each Counter counts its own clicks.
struct Counter : Component {
  int clicks = 0;
  Counter() {
    invokable("bump", [this] { ++clicks; });
  }
};

TEST_F(UiContentTest, ABoundButtonCallsTheNamedMethodAndABadBindingIsRefused) {
  ComponentRegistry::instance().add<Counter>("TestCounter");
  World world;
  world.addModule<AssetStore>(world, dir_);
  // Writes a scene around the given binding and loads it into the shared world. The stream is a
  // temporary that closes at the end of its statement, so the file is complete before
  // loadSceneFile reads it; a named stream would still be open then.
  auto scene = [&](const std::string& call) {
    std::ofstream(dir_ / "scene.json", std::ios::trunc) << R"({"objects": [
      {"name": "Hub", "components": [{"type": "TestCounter"}]},
      {"name": "Go", "components": [{"type": "Button", "onClick": [)" +
                                                               call + "]}]}]}";
    return loadSceneFile(world, dir_ / "scene.json");
  };
  const auto roots = scene(R"({"target": "Hub", "component": "TestCounter", "method": "bump"})");
  // Roots come back in the order of the file: 0 is Hub and 1 is Go. The bound method has run by
  // the time Click returns.
  EXPECT_TRUE(roots[1]->GetComponent<Button>()->Click());
  EXPECT_EQ(roots[0]->GetComponent<Counter>()->clicks, 1);

  // The rows fail at successive points: no such object, no such component type, an object that
  // lacks the component, and a binding with no method key.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"target": "Nowhere", "component": "TestCounter", "method": "bump"})", "; there is no object at 'Nowhere'"},
      {R"({"target": "Hub", "component": "Nope", "method": "bump"})", "a known component type, not 'Nope'"},
      {R"({"target": "Go", "component": "TestCounter", "method": "bump"})", "object 'Go' to have a TestCounter"},
      {R"({"target": "Hub", "component": "TestCounter"})", "a bound call {\"target\": object path"},
  };
  for (const auto& [call, why] : bad) {
    try {
      scene(call);
      ADD_FAILURE() << "accepted: " << call;
    } catch (const ContentError& e) {
      const std::string msg = e.what();
      // Every refusal starts with the place of the mistake, the object, the field and the entry
      // counted from 0, and the reason follows it.
      EXPECT_NE(msg.find("object 'Go', field 'Button.onClick': entry 0: "), std::string::npos) << msg;
      EXPECT_NE(msg.find(why), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace tw
