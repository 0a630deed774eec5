/*
 * Checks how focus, pause and quit events are broadcast to components, and that a handler may tear
 * down the scene in the middle of a broadcast. Listeners write to one shared trace, whose order
 * shows who was reached.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Recorder.hpp"

namespace tw::test {
namespace {

// Records application events into the shared trace; the first one may unload the scene.
class AppListener : public Component {
 public:
  // Keeps a pointer to the trace, so the trace has to outlive the component.
  AppListener(std::string label, Trace& trace, bool unloads = false)
      : label_(std::move(label)), trace_(&trace), unloads_(unloads) {}
  void OnApplicationFocus(bool f) override { trace_->push_back(label_ + (f ? ".Focus" : ".Blur")); }
  void OnApplicationPause(bool p) override {
    trace_->push_back(label_ + (p ? ".Pause" : ".Resume"));
    // Comes after the trace entry, so the event is on record before anything is destroyed.
    if (p && unloads_) world().unloadScene();
  }
  void OnApplicationQuit() override { trace_->push_back(label_ + ".Quit"); }

 private:
  std::string label_;
  Trace* trace_;
  bool unloads_;
};

using ApplicationEvents = WorldTest;

TEST_F(ApplicationEvents, ReachActiveObjectsOnly) {
  world.CreateGameObject("a")->AddComponent<AppListener>("A", trace);
  auto* off = world.CreateGameObject("b");
  off->AddComponent<AppListener>("B", trace);
  off->SetActive(false);
  world.CreateGameObject("c")->AddComponent<AppListener>("C", trace);
  world.sendApplicationFocus(false);
  world.sendApplicationPause(true);
  world.sendApplicationQuit();
  EXPECT_EQ(trace, (Trace{"A.Blur", "C.Blur", "A.Pause", "C.Pause", "A.Quit", "C.Quit"}));
  // The world keeps the last state sent, besides passing it on.
  EXPECT_FALSE(world.application().isFocused);
  EXPECT_TRUE(world.application().isPaused);
}

TEST_F(ApplicationEvents, AHandlerMayUnloadTheSceneWhileTheOthersWait) {
  // Created first so that its handler runs first, and kept through the unload; the twenty others
  // are destroyed before their turn and record nothing.
  GameObject* shell = world.CreateGameObject("shell");
  world.DontDestroyOnLoad(shell);
  shell->AddComponent<AppListener>("S", trace, true);
  std::vector<Ref<GameObject>> scene;
  for (int i = 0; i < 20; ++i) {
    GameObject* go = world.CreateGameObject("x");
    go->AddComponent<AppListener>("X", trace);
    scene.emplace_back(go);
  }
  world.sendApplicationPause(true);
  EXPECT_EQ(trace, (Trace{"S.Pause"}));
  for (const auto& r : scene) EXPECT_FALSE(r);
  EXPECT_EQ(world.objectCount(), 1u) << "memory released once the broadcast is over";
  world.step(1.0f / 60);
  world.sendApplicationPause(false);
  EXPECT_EQ(trace.back(), "S.Resume");
}

}  // namespace
}  // namespace tw::test
