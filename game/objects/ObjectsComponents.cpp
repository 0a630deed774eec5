/*
 * Ties component type names to their classes, and field names to the members they set, so that
 * scene data can create and fill the course components. The public function runs six group helpers
 * on the same registry, and each helper chains the fields onto the type it has just added. Types
 * without fields are registered by name alone. State that a component works out for itself while
 * running is mostly kept out of the field lists.
 */
#include "game/objects/ObjectsComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/objects/BOX_Controller.hpp"
#include "game/objects/BallJumpConstant.hpp"
#include "game/objects/BetterJump.hpp"
#include "game/objects/BodyContact.hpp"
#include "game/objects/ChildDestroyer.hpp"
#include "game/objects/CircleRowRotator.hpp"
#include "game/objects/CollapseCycle.hpp"
#include "game/objects/ColorBox.hpp"
#include "game/objects/Component_Head.hpp"
#include "game/objects/CourseHint.hpp"
#include "game/objects/CourseMarkers.hpp"
#include "game/objects/DestroyEffect.hpp"
#include "game/objects/DickCollectScript.hpp"
#include "game/objects/EmojiScript.hpp"
#include "game/objects/Esc_StepScript.hpp"
#include "game/objects/EscaObstacleRotator.hpp"
#include "game/objects/ExplodeEffect.hpp"
#include "game/objects/EyeLookScript.hpp"
#include "game/objects/FeverDirection.hpp"
#include "game/objects/GateRider.hpp"
#include "game/objects/GradientSkyCommon.hpp"
#include "game/objects/InfiniteRotate.hpp"
#include "game/objects/LeftRightMove.hpp"
#include "game/objects/LeftRightSweep.hpp"
#include "game/objects/LevelCompleteTrigger.hpp"
#include "game/objects/MarbleScript.hpp"
#include "game/objects/ObstacleMarkers.hpp"
#include "game/objects/OpponentPlayer.hpp"
#include "game/objects/ParticleScript.hpp"
#include "game/objects/PlayerController.hpp"
#include "game/objects/PlayerMeshDynamic.hpp"
#include "game/objects/PlayerShaftMover.hpp"
#include "game/objects/RotateBaseCylinder.hpp"
#include "game/objects/WaterBox.hpp"
#include "game/objects/WaterExit.hpp"
#include "game/objects/ZU_ComponentModel.hpp"
#include "game/objects/ZU_DestroyEffect.hpp"
#include "game/objects/ZU_FeverRotator.hpp"
#include "game/objects/ZU_FrisbieDisk.hpp"
#include "game/objects/ZU_LevelEndAnimSet.hpp"
#include "game/objects/ZU_LevelEndPrefabGenerate.hpp"
#include "game/objects/ZU_RollarRotator.hpp"
#include "game/objects/ZU_TM_BlockSet.hpp"

namespace tw {

namespace {

// Only `rb` is exposed on the runners. Both Start methods look the Rigidbody up on their own
// object, so a value set from a scene is replaced before the first step uses it.
void registerRunners(ComponentRegistry& r) {
  r.add<MarbleScript>("MarbleScript").field("rb", &MarbleScript::rb);
  r.add<MarbleScript_Hard>("MarbleScript_Hard").field("rb", &MarbleScript_Hard::rb);
}

void registerFigures(ComponentRegistry& r) {
  // The strings are the keys and the member pointers are the targets, and the two are independent:
  // renaming a member in C++ leaves its key as it was, but editing a string changes what scene
  // data has to say. Keep the spelling of m_MarblePrfab in the string for that reason.
  r.add<ZU_ComponentModel>("ZU_ComponentModel")
      .field("m_MainPlayer", &ZU_ComponentModel::m_MainPlayer)
      .field("m_MarblePrfab", &ZU_ComponentModel::m_MarblePrfab)
      .field("m_Prefab", &ZU_ComponentModel::m_Prefab)
      .field("m_TotalCount", &ZU_ComponentModel::m_TotalCount);
  // Uses the same four keys as ZU_ComponentModel in another order. Each key is bound by name to
  // its own member, so the two lists need not line up.
  r.add<Component_Head>("Component_Head")
      .field("m_MainPlayer", &Component_Head::m_MainPlayer)
      .field("m_Prefab", &Component_Head::m_Prefab)
      .field("m_TotalCount", &Component_Head::m_TotalCount)
      .field("m_MarblePrfab", &Component_Head::m_MarblePrfab);
}

void registerZones(ComponentRegistry& r) {
  r.add<ColorBox>("ColorBox").field("m_ColorMaterial", &ColorBox::m_ColorMaterial).field("m_Color", &ColorBox::m_Color);
  // Its isShown flag is private run-time state and is not offered as a field.
  r.add<DickCollectScript>("DickCollectScript");
  r.add<BodyContact>("BodyContact");
  r.add<BOX_Controller>("BOX_Controller")
      .field("label", &BOX_Controller::label)
      .field("m_MaxValue", &BOX_Controller::m_MaxValue)
      .field("m_CurrentValue", &BOX_Controller::m_CurrentValue);
  r.add<PlayerController>("PlayerController")
      .field("m_Animator", &PlayerController::m_Animator)
      .field("isHammerActivated", &PlayerController::isHammerActivated);
  r.add<ZU_TM_BlockSet>("ZU_TM_BlockSet");
  r.add<ZU_FrisbieDisk>("ZU_FrisbieDisk");
  r.add<OpponentPlayer>("OpponentPlayer");
  r.add<WaterBox>("WaterBox");
  r.add<WaterExit>("WaterExit");
}

// Movers whose rates are constants in their code, such as InfiniteRotate and EscaObstacleRotator,
// need only a name here. Those tuned per course list their fields.
void registerObstacles(ComponentRegistry& r) {
  r.add<InfiniteRotate>("InfiniteRotate");
  r.add<ZU_FeverRotator>("ZU_FeverRotator");
  r.add<ZU_RollarRotator>("ZU_RollarRotator");
  r.add<EscaObstacleRotator>("EscaObstacleRotator");
  r.add<EmojiScript>("EmojiScript");
  r.add<Esc_StepScript>("Esc_StepScript");
  // No fields are needed: Start finds the collider on the object itself and takes the first child
  // as the part to hide.
  r.add<FeverDirection>("FeverDirection");
  // The range and speed are private and are worked out in Start from the object's position and the
  // level, so a course sets them by placing the object.
  r.add<LeftRightMove>("LeftRightMove");
  // Unlike its base class, it takes both ends of the sweep from the course. They are read once in
  // Start, so they have to be set before that, and later changes to them do not move the sweep.
  r.add<LeftRightSweep>("LeftRightSweep")
      .field("m_MinX", &LeftRightSweep::m_MinX)
      .field("m_MaxX", &LeftRightSweep::m_MaxX);
  // `speed` is the upward impulse given after a contact, and `gravityScale` multiplies the
  // component's own pull, which stands in for the engine's gravity.
  r.add<BallJumpConstant>("BallJumpConstant")
      .field("speed", &BallJumpConstant::speed)
      .field("gravityScale", &BallJumpConstant::gravityScale);
  // A multiplier of 1 adds nothing to normal gravity, since the code applies only the part above
  // 1. The key lowJumpMultiflier must stay spelled like this to match existing data.
  r.add<BetterJump>("BetterJump")
      .field("fallMultiplier", &BetterJump::fallMultiplier)
      .field("lowJumpMultiflier", &BetterJump::lowJumpMultiflier);
  // The marker types from here to ZU_TM_StepScript, apart from VerticalAngleRotator's place among
  // them, have empty classes or a single list. They are registered so that a course naming them
  // still resolves to a type.
  r.add<ActivateAndDeactivateObstacle>("ActivateAndDeactivateObstacle");
  r.add<EachObjectScript>("EachObjectScript");
  r.add<FrontObjectMover>("FrontObjectMover");
  r.add<NewBehaviourScript>("NewBehaviourScript");
  r.add<NewBehaviourScript1>("NewBehaviourScript1");
  r.add<PlatformScript>("PlatformScript");
  r.add<RowRotater>("RowRotater");
  r.add<Step_Obstacle_1>("Step_Obstacle_1").field("m_Steps", &Step_Obstacle_1::m_Steps);
  r.add<VerticalAngleRotator>("VerticalAngleRotator");
  r.add<ZU_TM_StepScript>("ZU_TM_StepScript");
}

void registerEffects(ComponentRegistry& r) {
  // The effects keep their delays and force sizes in code, and their "already booked" flags are
  // private, so a scene cannot start one half done.
  r.add<ZU_LevelEndAnimSet>("ZU_LevelEndAnimSet");
  r.add<ChildDestroyer>("ChildDestroyer");
  r.add<ExplodeEffect>("ExplodeEffect");
  r.add<DestroyEffect>("DestroyEffect");
  r.add<ParticleScript>("ParticleScript");
  r.add<ZU_LevelEndPrefabGenerate>("ZU_LevelEndPrefabGenerate")
      .field("m_PlayerDummyPrefab", &ZU_LevelEndPrefabGenerate::m_PlayerDummyPrefab);
  r.add<ZU_DestroyEffect>("ZU_DestroyEffect");
}

void registerMovers(ComponentRegistry& r) {
  // `entered` is public but left out of the fields, because it records whether the finish has been
  // reached and begins false on each new object.
  r.add<LevelCompleteTrigger>("LevelCompleteTrigger");
  // All five are tuning values with defaults in the class, so a scene can give just those it wants
  // to change. The steered gate and the start position are private and are not set from here.
  r.add<GateRider>("GateRider")
      .field("walkSpeed", &GateRider::walkSpeed)
      .field("stopZ", &GateRider::stopZ)
      .field("offsetX", &GateRider::offsetX)
      .field("bumpRadius", &GateRider::bumpRadius)
      .field("bumpHeight", &GateRider::bumpHeight);
  r.add<CollapseCycle>("CollapseCycle")
      .field("offSeconds", &CollapseCycle::offSeconds)
      .field("onSeconds", &CollapseCycle::onSeconds);
  r.add<CourseHint>("CourseHint")
      .field("m_Hint", &CourseHint::m_Hint)
      .field("m_RetryButton", &CourseHint::m_RetryButton)
      .field("m_StuckSeconds", &CourseHint::m_StuckSeconds);
  r.add<CircleRowRotator>("CircleRowRotator")
      .field("flag", &CircleRowRotator::flag)
      .field("m_SpeedValue", &CircleRowRotator::m_SpeedValue);
  r.add<RotateBaseCylinder>("RotateBaseCylinder").field("speed", &RotateBaseCylinder::speed);
  r.add<PlayerShaftMover>("PlayerShaftMover").field("transitionSpeed", &PlayerShaftMover::transitionSpeed);
  r.add<PlayerMeshDynamic>("PlayerMeshDynamic")
      .field("transitionSpeed", &PlayerMeshDynamic::transitionSpeed)
      .field("m_GameObjectsParts", &PlayerMeshDynamic::m_GameObjectsParts);
  r.add<EyeLookScript>("EyeLookScript");
  r.add<PlayerBall>("PlayerBall");
  r.add<BulletScript>("BulletScript");
  r.add<EnemyBullet>("EnemyBullet");
  r.add<EnemyRotator>("EnemyRotator");
  r.add<FeverBullet>("FeverBullet");
  r.add<GeneratePreDestroyer>("GeneratePreDestroyer");
  r.add<GoldenBallLevelComplete>("GoldenBallLevelComplete");
  r.add<PlayerEnterTrigger>("PlayerEnterTrigger");
  r.add<PlayerShaftRotator>("PlayerShaftRotator");
  r.add<PreDestroyerCollect>("PreDestroyerCollect");
  r.add<TargetObject>("TargetObject");
  r.add<WallCharacterScript>("WallCharacterScript");
  // The two colour lists are not declared in GradientSkyCommon itself but come from its
  // GradientSky base. The level picks a colour index from 0 to 4.
  r.add<GradientSkyCommon>("GradientSkyCommon")
      .field("centerColors", &GradientSkyCommon::centerColors)
      .field("highlightColors", &GradientSkyCommon::highlightColors);
}

}  // namespace

// The groups only split a long list. Each type name is added in one group, so a new component
// belongs in exactly one helper.
void registerObjectsComponents(ComponentRegistry& r) {
  registerRunners(r);
  registerFigures(r);
  registerZones(r);
  registerObstacles(r);
  registerEffects(r);
  registerMovers(r);
}

}  // namespace tw
