#pragma once

#include <memory>

#include "engine/core/Object.hpp"

namespace tw {

class Texture2D;

// A picture that image widgets show: a texture (or none, for a plain tinted rectangle).
class Sprite final : public Object {
 public:
  explicit Sprite(std::string name = "Sprite", std::shared_ptr<Texture2D> texture = nullptr)
      : Object(std::move(name)), texture_(std::move(texture)) {}
  [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return texture_; }

 private:
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace tw
