#pragma once

#include <vector>

namespace tw {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// A curve over time through keyframes, cubic Hermite between keys; constant before the
// first key and after the last.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);

  [[nodiscard]] float Evaluate(float t) const;
  [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }
  void AddKey(Keyframe k);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace tw
