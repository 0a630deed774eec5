#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Components without fields or behaviour, placed in courses to be found by type or name.
class PlayerBall : public Component {};
class BulletScript : public Component {};
class EnemyBullet : public Component {};
class EnemyRotator : public Component {};
class FeverBullet : public Component {};
class GeneratePreDestroyer : public Component {};
class GoldenBallLevelComplete : public Component {};
class PlayerEnterTrigger : public Component {};
class PlayerShaftRotator : public Component {};
class PreDestroyerCollect : public Component {};
class TargetObject : public Component {};
class WallCharacterScript : public Component {};

}  // namespace tw
