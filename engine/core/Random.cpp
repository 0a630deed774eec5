#include "engine/core/Random.hpp"

#include <cmath>

#include "engine/core/World.hpp"

namespace tw {

void RandomSource::reseed(std::uint32_t seed) {
  // Spread the seed over the state as the common xorshift initialisation does.
  s_[0] = seed;
  s_[1] = s_[0] * 1812433253u + 1u;
  s_[2] = s_[1] * 1812433253u + 1u;
  s_[3] = s_[2] * 1812433253u + 1u;
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t RandomSource::nextU32() {
  std::uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ (t ^ (t >> 8));
  return s_[3];
}

int RandomSource::range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(nextU32() % span));
}

float RandomSource::value() { return static_cast<float>(static_cast<double>(nextU32() & 0x7FFFFFu) / 8388607.0); }

// std::lerp is exact at both ends and monotonic, so the result never rounds past max.
float RandomSource::range(float min, float max) { return std::lerp(min, max, value()); }

namespace Random {
int Range(int min, int max) { return World::current().random().range(min, max); }
float Range(float min, float max) { return World::current().random().range(min, max); }
float value() { return World::current().random().value(); }
void InitState(std::uint32_t seed) { World::current().random().reseed(seed); }
}  // namespace Random

}  // namespace tw
