#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/World.hpp"

namespace tw::test {
namespace {

// A component whose state fills its block, so that any overlap between blocks shows as a changed
// byte in a neighbour.
template <std::size_t Bytes, std::size_t Align = alignof(std::max_align_t)>
class alignas(Align) Filler : public Component {
 public:
  void fill(std::uint8_t value) { bytes_.fill(value); }
  [[nodiscard]] bool holds(std::uint8_t value) const {
    for (std::uint8_t b : bytes_)
      if (b != value) return false;
    return true;
  }

 private:
  std::array<std::uint8_t, Bytes> bytes_{};
};

template <class T>
void makeFillAndCheck(World& world, std::size_t alignment) {
  std::vector<T*> made;
  for (int i = 0; i < 64; ++i) {
    auto* c = world.CreateGameObject("filler")->AddComponent<T>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % alignment, 0u);
    c->fill(static_cast<std::uint8_t>(i + 1));
    made.push_back(c);
  }
  for (std::size_t i = 0; i < made.size(); ++i) EXPECT_TRUE(made[i]->holds(static_cast<std::uint8_t>(i + 1)));
  for (T* c : made) world.Destroy(c->gameObject());
  world.step(1.0f / 60);
}

// Components of a pool's size, larger than any pool, and aligned beyond the usual: each gets a
// block of its own, aligned as its type asks, and blocks freed are taken again without harm.
TEST(ComponentMemoryTest, EveryKindOfComponentGetsABlockOfItsOwnAlignedAsItsTypeAsks) {
  World world;
  for (int round = 0; round < 2; ++round) {
    makeFillAndCheck<Filler<8>>(world, alignof(std::max_align_t));
    makeFillAndCheck<Filler<200>>(world, alignof(std::max_align_t));
    makeFillAndCheck<Filler<5000>>(world, alignof(std::max_align_t));
    makeFillAndCheck<Filler<24, 64>>(world, 64);
    makeFillAndCheck<Filler<24, 4096>>(world, 4096);
  }
}

}  // namespace
}  // namespace tw::test
