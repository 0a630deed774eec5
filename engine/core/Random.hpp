#pragma once

#include <cstdint>

namespace tw {

// A seedable xorshift128 source: the same seed gives the same sequence on every machine.
class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = 0) { reseed(seed); }
  void reseed(std::uint32_t seed);

  [[nodiscard]] std::uint32_t nextU32();
  // [min, max) for integers; min when max <= min.
  [[nodiscard]] int range(int min, int max);
  // [min, max] for floats, both ends included.
  [[nodiscard]] float range(float min, float max);
  // [0, 1] inclusive.
  [[nodiscard]] float value();

 private:
  std::uint32_t s_[4] = {};
};

// The current world's source.
namespace Random {
[[nodiscard]] int Range(int min, int max);
[[nodiscard]] float Range(float min, float max);
[[nodiscard]] float value();
void InitState(std::uint32_t seed);
}  // namespace Random

}  // namespace tw
