#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.hpp"

namespace tw::test {

using Trace = std::vector<std::string>;

// Writes every callback it receives into a shared trace as "label.Callback", and runs an
// optional hook after recording, so a test can act at an exact point of the frame.
class Recorder : public Component {
 public:
  using Hook = std::function<void(Recorder&)>;

  Recorder(std::string label, Trace& trace) : label_(std::move(label)), trace_(&trace) {}

  Hook onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;

  // Registers a method that Invoke can call by name; it records "label.name".
  void addInvokable(const std::string& name, Hook hook = {}) {
    invokable(name, [this, name, hook] {
      note(name);
      if (hook) hook(*this);
    });
  }

  void Awake() override { fire("Awake", onAwake); }
  void OnEnable() override { fire("OnEnable", onEnable); }
  void Start() override { fire("Start", onStart); }
  void FixedUpdate() override { fire("FixedUpdate", onFixedUpdate); }
  void Update() override { fire("Update", onUpdate); }
  void LateUpdate() override { fire("LateUpdate", onLateUpdate); }
  void OnDisable() override { fire("OnDisable", onDisable); }
  void OnDestroy() override { fire("OnDestroy", onDestroy); }

  void note(const std::string& what) { trace_->push_back(label_ + "." + what); }
  [[nodiscard]] const std::string& label() const { return label_; }
  [[nodiscard]] Trace& trace() const { return *trace_; }

 private:
  void fire(const char* what, const Hook& hook) {
    note(what);
    if (hook) hook(*this);
  }
  std::string label_;
  Trace* trace_;
};

// A fresh world per test, a trace, and frames that mark their start in the trace ("#3").
class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  Recorder* record(GameObject* go, const std::string& label) { return go->AddComponent<Recorder>(label, trace); }
  Recorder* spawn(const std::string& label) { return record(world.CreateGameObject(label), label); }

  void frame(float dt = kFrame) {
    trace.push_back("#" + std::to_string(world.time().frameCount + 1));
    world.step(dt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The trace without per-frame callbacks of the kinds given (to keep expectations short).
  [[nodiscard]] Trace without(std::initializer_list<std::string> kinds) const {
    Trace out;
    for (const auto& line : trace) {
      bool drop = false;
      for (const auto& k : kinds)
        if (line.size() > k.size() && line.compare(line.size() - k.size(), k.size(), k) == 0 &&
            line[line.size() - k.size() - 1] == '.')
          drop = true;
      if (!drop) out.push_back(line);
    }
    return out;
  }
  // Only the lines that mention `label.` plus the frame markers.
  [[nodiscard]] Trace only(const std::string& label) const {
    Trace out;
    for (const auto& line : trace)
      if (line[0] == '#' || line.rfind(label + ".", 0) == 0) out.push_back(line);
    return out;
  }

  World world;
  Trace trace;
};

}  // namespace tw::test
