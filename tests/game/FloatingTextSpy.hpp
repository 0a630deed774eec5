#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.hpp"
#include "game/kits/FloatingText.hpp"

namespace tw::test {

// A floating-text manager that records every request instead of showing it.
class FloatingTextSpy : public FloatingText {
 public:
  struct Request {
    int listPosition;
    Vector3 position;
    std::string message;
  };
  std::vector<Request> requests;
  // Only the registration: the fixtures have no style lists or text template.
  void Start() override {
    if (!instance) instance = this;
  }
  void InitializeScriptableText(int listPosition, const Vector3& pos, const std::string& msg) override {
    requests.push_back({listPosition, pos, msg});
  }
};

}  // namespace tw::test
