/*
 * Shared base for the kit tests: it builds a new world for each test, clears the pool and
 * floating-text statics before and after, and offers helpers that step time in frames of 1/60 s.
 * The recorder can take the place of the floating-text display.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/AllComponents.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/kits/PrefabManager.hpp"

namespace tw::test {

// Records every floating-text request.
class FloatingNumbersRecorder : public FloatingText {
 public:
  struct Request {
    int listPosition;
    Vector3 position;
    std::string message;
  };
  std::vector<Request> requests;
  // Only stores the request, in call order; the base class is not called.
  void InitializeScriptableText(int listPosition, const Vector3& pos, const std::string& msg) override {
    requests.push_back({listPosition, pos, msg});
  }
};

// A fresh world with the kits' statics reset, as a new process would start.
class KitWorldTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  KitWorldTest() {
    registerAllComponents();
    world = std::make_unique<World>();
    PrefabManager::resetStatics();
    FloatingText::resetStatics();
  }
  ~KitWorldTest() override {
    PrefabManager::resetStatics();
    FloatingText::resetStatics();
  }

  void frame() { world->step(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Rounds to whole frames: 0.45 s becomes 27 steps.
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }

  std::unique_ptr<World> world;
  LogCapture log;
};

}  // namespace tw::test
