/*
 * Registers three animation components, tying a text name to each type and to its public settings
 * through member pointers. State that builds up while running, such as live particles or the
 * Animator's clock, is not registered.
 */
#include "engine/anim/Animator.hpp"
#include "engine/anim/LineRenderer.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/ComponentRegistry.hpp"

namespace tw {

void registerAnimComponents(ComponentRegistry& r) {
  r.add<ParticleSystem>("ParticleSystem")
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("burstCount", &ParticleSystem::burstCount)
      .field("startSpeed", &ParticleSystem::startSpeed)
      .field("startLifetime", &ParticleSystem::startLifetime)
      .field("startSize", &ParticleSystem::startSize)
      .field("gravityModifier", &ParticleSystem::gravityModifier)
      .field("startColor", &ParticleSystem::startColor);
  // The three parameter fields hold only names; the values they refer to are set at run time with
  // SetBool and SetFloat.
  r.add<Animator>("Animator")
      .field("speed", &Animator::speed)
      .field("bobHeight", &Animator::bobHeight)
      .field("swingDegrees", &Animator::swingDegrees)
      .field("swingAxis", &Animator::swingAxis)
      .field("cycleSeconds", &Animator::cycleSeconds)
      .field("speedParameter", &Animator::speedParameter)
      .field("moveParameter", &Animator::moveParameter)
      .field("holdParameter", &Animator::holdParameter)
      .field("moveSpeed", &Animator::moveSpeed);
  // The points are registered as one whole vector, so their number comes with them and no
  // setPositionCount call is involved.
  r.add<LineRenderer>("LineRenderer")
      .field("positions", &LineRenderer::positions)
      .field("width", &LineRenderer::width)
      .field("color", &LineRenderer::color);
}

}  // namespace tw
