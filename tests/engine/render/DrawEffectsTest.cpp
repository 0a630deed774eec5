/*
 * Plays a particle burst and fills a keyed sky gradient in a DrawScene, then judges each by the
 * colours of the drawn pixels.
 */
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.hpp"
#include "engine/math/Gradient.hpp"
#include "engine/render/SkyGradient.hpp"
#include "tests/engine/render/DrawScene.hpp"

namespace tw::test {
namespace {

// The 64s match DrawScene's default size, so a scene built at another size needs other bounds
// here.
int countWhere(const DrawScene& s, bool (*test)(const Color&)) {
  int n = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (test(s.pixel(x, y))) ++n;
  return n;
}

TEST(DrawEffectsTest, AParticleBurstShowsItsPiecesUntilTheyFade) {
  DrawScene s;
  GameObject* go = s.world.CreateGameObject("Burst");
  go->transform()->setPosition({0, -1, 6});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->burstCount = 30;
  ps->startSpeed = 2.0f;
  ps->startSize = 0.3f;
  ps->startLifetime = 0.5f;
  ps->startColor = Color::red();
  s.frame();
  EXPECT_EQ(countWhere(s, isRed), 0) << "nothing before it plays";
  ps->Play();
  s.frame();
  EXPECT_GT(countWhere(s, isRed), 5);
  // Forty steps of 1/60 s make about 0.67 s, past the 0.5 s lifetime.
  for (int i = 0; i < 40; ++i) s.world.step(1.0f / 60.0f);
  s.frame();
  EXPECT_EQ(countWhere(s, isRed), 0) << "faded after its lifetime";
}

TEST(DrawEffectsTest, AKeyedSkyGradientColoursTheRowsFromBottomToTop) {
  DrawScene s;
  auto* sky = s.camera->gameObject()->AddComponent<SkyGradient>();
  sky->useGradient = true;
  sky->gradient.SetKeys({{Color::green(), 0.0f}, {Color::red(), 0.5f}, {Color::blue(), 1.0f}},
                        {{1.0f, 0.0f}, {1.0f, 1.0f}});
  s.frame();
  EXPECT_TRUE(isGreen(s.pixel(5, 0)));
  // Row 32 sits about at the red key (0.5) and may mix in a little of a neighbour, so only red's
  // strength is checked.
  EXPECT_GT(s.pixel(5, 32).r, 0.9f);
  EXPECT_TRUE(isBlue(s.pixel(5, 63)));
}

}  // namespace
}  // namespace tw::test
