#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.hpp"

namespace tw {

class Texture2D;

// A picture that image widgets show: a texture (or none, for a plain tinted rectangle). A sprite
// made from a file may be decoded only when its pixels are first asked for: a scene names far
// more pictures than a run that draws nothing ever needs.
class Sprite final : public Object {
 public:
  // Makes the texture; nullptr when it cannot (it says why itself).
  using Decoder = std::function<std::shared_ptr<Texture2D>()>;

  explicit Sprite(std::string name = "Sprite", std::shared_ptr<Texture2D> texture = nullptr)
      : Object(std::move(name)), texture_(std::move(texture)) {}
  Sprite(std::string name, Decoder decode) : Object(std::move(name)), decode_(std::move(decode)) {}

  [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const {
    if (decode_) decode();
    return texture_;
  }

 private:
  void decode() const {
    const Decoder d = std::move(decode_);
    decode_ = nullptr;  // once, whatever it gives
    texture_ = d();
  }

  mutable std::shared_ptr<Texture2D> texture_;
  mutable Decoder decode_;
};

}  // namespace tw
