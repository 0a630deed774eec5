/*
 * Holds the state and entry points through which a level is built, played, finished and restarted.
 * Shared values live in one PlayerLevelState object, and public references into it let this class,
 * the camera and course code read and write the same storage directly. Scene objects, colour
 * tables and the course list are instance fields, used when a level is set up. The engine drives
 * Awake, Start and Update, while the private steps rely on being called in a fixed order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.hpp"
#include "engine/content/LazyAsset.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/PlayerLevelState.hpp"

namespace tw {

// Declared by name only, which is enough for the Ref members below; code that uses their members
// must include the full headers, as Player.cpp does.
class CameraFollow;
class ZU_SceneManager;
class Texture2D;

// The hub of the level game. Course components talk to it through its statics, which it polls
// every frame; it starts levels, runs the two-step completion, banks progress and restarts.
class Player : public Component {
 public:
  // ---- shared level state (process-wide, never stored): the defaults are in PlayerLevelState ----

 private:
  // The only storage behind the references below. A new shared value needs a member in
  // PlayerLevelState and a reference here, and resetStatics then covers it without further change.
  static inline PlayerLevelState levelState_{};

 public:
  static inline bool& m_IsCollide = levelState_.m_IsCollide;
  // While true, Update hides the retry and settings buttons; each level start clears it.
  static inline bool& m_PLAY_LEVEL_COMPLE_ANIMATION = levelState_.m_PLAY_LEVEL_COMPLE_ANIMATION;
  // Number of the course's direct children tagged MARBLE_1, counted afresh whenever a course is
  // created; the next counter does the same for MARBLE_2.
  static inline int& MARBLE_1_COUNT = levelState_.MARBLE_1_COUNT;
  static inline int& MARBLE_2_COUNT = levelState_.MARBLE_2_COUNT;
  // The two live counters are only zeroed at level start, not filled from the course as the totals
  // above are.
  static inline int& LIVE_MARBLE_1_COUNT = levelState_.LIVE_MARBLE_1_COUNT;
  static inline int& LIVE_MARBLE_2_COUNT = levelState_.LIVE_MARBLE_2_COUNT;
  static inline Vector3& m_SplashPosition = levelState_.m_SplashPosition;
  static inline bool& m_IsPlayerIsInWater = levelState_.m_IsPlayerIsInWater;
  static inline bool& m_IsGamePauseForEffect = levelState_.m_IsGamePauseForEffect;
  static inline bool& m_IS_LEVEL_HALF_CUT = levelState_.m_IS_LEVEL_HALF_CUT;
  static inline bool& m_CanCrouch = levelState_.m_CanCrouch;
  static inline bool& m_IsEndStarted = levelState_.m_IsEndStarted;
  static inline int& m_CurrentHammerPower = levelState_.m_CurrentHammerPower;
  static inline bool& m_RegenerateComponent = levelState_.m_RegenerateComponent;
  static inline bool& m_RegenerateHeadComponent = levelState_.m_RegenerateHeadComponent;
  static inline bool& m_DestroyedHeadComponent = levelState_.m_DestroyedHeadComponent;
  static inline bool& m_DestroyedComponentParts = levelState_.m_DestroyedComponentParts;
  static inline int& m_DiskCount = levelState_.m_DiskCount;
  static inline bool& m_PlayerEndActivated = levelState_.m_PlayerEndActivated;
  static inline bool& is_DestroyEffectActivated = levelState_.is_DestroyEffectActivated;
  static inline Vector3& destroyEffectPosition = levelState_.destroyEffectPosition;
  static inline bool& m_PlayerEndFlag = levelState_.m_PlayerEndFlag;
  static inline float& m_CollectedSize = levelState_.m_CollectedSize;
  static inline int& m_PerfectTextCount = levelState_.m_PerfectTextCount;
  // CameraFollow subtracts this from its target depth, so 2 moves the camera 2 units towards lower
  // z; it returns to 0 at level start and in LevelCompleteCall.
  static inline float& m_LevelEndCameraEffectOffset = levelState_.m_LevelEndCameraEffectOffset;
  static inline float& m_ProgressPercentage = levelState_.m_ProgressPercentage;
  static inline int& m_RealTimeCollectItem = levelState_.m_RealTimeCollectItem;
  static inline int& m_CommonDestroyableCounter = levelState_.m_CommonDestroyableCounter;
  static inline Color& m_Color = levelState_.m_Color;
  // Holds just a pointer, so the text assigned to it must outlive its use, as a string literal
  // does.
  static inline const char*& m_RayTargetTag = levelState_.m_RayTargetTag;
  static inline Vector3& m_StartPosition = levelState_.m_StartPosition;
  static inline Vector3& m_EndHitPosition = levelState_.m_EndHitPosition;
  // The gate for Update: playGame opens it, and completion closes it.
  static inline bool& m_IS_GAME_PLAYING = levelState_.m_IS_GAME_PLAYING;
  static inline bool& m_IS_LEVEL_COMPLETE = levelState_.m_IS_LEVEL_COMPLETE;
  // A one-time request to finish the level; Update clears it as soon as it acts on it.
  static inline bool& m_LEVEL_COMPLETED = levelState_.m_LEVEL_COMPLETED;
  static inline bool& isDestroyFlag = levelState_.isDestroyFlag;
  static inline bool& m_IS_FLOATING_TEXT = levelState_.m_IS_FLOATING_TEXT;
  static inline int& m_Fast_CollectCount = levelState_.m_Fast_CollectCount;
  // Coins of the current try, not yet in the stored COIN_SCORE; saveGameDate adds them, and a
  // retry discards them.
  static inline int& m_CoinScoreValue = levelState_.m_CoinScoreValue;
  static inline float& m_CurrentLevelProgress = levelState_.m_CurrentLevelProgress;
  // Divisor of the progress ratio, so it must not be 0 while a level is playing; each level start
  // sets it to 1.
  static inline float& m_CurrentLevelLength = levelState_.m_CurrentLevelLength;
  // A copy of the stored level number that updateMenuText refreshes; between the save in
  // levelComplete and that refresh it still names the finished level.
  static inline int& m_LEVEL_INDEX = levelState_.m_LEVEL_INDEX;
  static inline Vector3& m_PLAYER_FEVER_POSITION = levelState_.m_PLAYER_FEVER_POSITION;
  // While true, CameraFollow circles its target instead of keeping its depth offset; levelComplete
  // turns it off.
  static inline bool& isLevelCompletePlatformEnabled = levelState_.isLevelCompletePlatformEnabled;
  static inline bool& isFeverActive = levelState_.isFeverActive;
  static inline bool& m_IsMouseDown = levelState_.m_IsMouseDown;
  static inline Ref<Material>& m_DestroyableMaterial = levelState_.m_DestroyableMaterial;
  static inline Color& m_DestroyableColor = levelState_.m_DestroyableColor;
  static inline int& m_PLAYER_OBSTACLE_SECTION_INDEX = levelState_.m_PLAYER_OBSTACLE_SECTION_INDEX;

  // Back to the values a fresh process starts with.
  static void resetStatics();

  // ---- scene fields ----
  Ref<ZU_SceneManager> m_SceneManager;
  // Position in m_SplashPaintPrefab for the current level, wrapped by courseIndex; an empty list
  // makes the level start throw.
  int m_PlayerColorIndex = 0;
  std::vector<Ref<GameObject>> m_LiquidSplashPrefab;
  std::vector<Ref<GameObject>> m_SplashPaintPrefab;
  LayerMask m_LayerMask;
  Ref<Transform> m_SlidingControlTransform;
  Ref<CameraFollow> _CameraFollow;
  std::vector<LazyAsset<GameObject>> m_LevelsObjects;  // each course read when first played
  bool isDestroyingOrLevelCompletingGame = false;
  // The camera pose saved in Start and restored whenever a level is built, which undoes any
  // circling at the finish.
  Vector3 m_CameraStartPos{};
  Quaternion m_CameraStartRot{};
  Quaternion m_PushRollarStartRot{};
  float m_LevelLength = 0.0f;
  float m_LastPlayedLevelLength = 0.0f;
  Ref<Camera> m_MainCamera;
  // Parent of the current course. Its children are destroyed before each rebuild, so it should
  // hold nothing that must survive.
  Ref<GameObject> m_ALL_OBJECT_SET;
  Ref<GameObject> m_LevelCompletePrefab;
  Ref<GameObject> m_Points;
  Ref<GameObject> m_MainMenuPanel;
  Ref<GameObject> m_InGamePanel;
  Ref<GameObject> m_RetryButton;
  Ref<GameObject> m_SettingButton;
  Ref<GameObject> m_SET;
  Ref<Text> m_LevelText;
  Ref<Text> m_PercentText;
  Ref<Text> m_BestScoreText;
  Ref<Text> m_TapToPlayText;
  // Shown on level 1 and hidden on all others.
  Ref<Text> m_DynamicInstrObj;
  Ref<Text> m_InGameLevelScoreText;
  Ref<Text> m_InGameLevelStartIndexText;
  Ref<Text> m_InGameLevelCompleteIndexText;
  Ref<Image> m_InGameLevelProgressBarImage;
  Vector3 m_PlayerStartPosition{};
  Vector3 m_MainCameraStartPosition{};
  Ref<Material> m_Material_1, m_Material_2, m_Material_3, m_Material_4, m_Material_5, m_Material_6, m_Material_7,
      m_Material_8;
  std::vector<Ref<Texture2D>> m_BallStrip_Marble_1;
  std::vector<Ref<Texture2D>> m_BallStrip_Marble_2;
  std::vector<Ref<Material>> m_SkyBoxMaterial;
  // Indexed by colour scheme 0 to 4, so each table needs five entries; a shorter one throws once a
  // level reaches the missing scheme.
  std::vector<Color> m_Material_1_Color, m_Material_2_Color, m_Material_3_Color, m_Material_4_Color, m_Material_5_Color,
      m_Material_6_Color;
  Ref<ParticleSystem> m_LevelCompleteFx1;
  Ref<ParticleSystem> m_LevelCompleteFx2;
  Ref<ParticleSystem> m_LevelCompleteFx3;
  Vector3 tmpMousePosition{};
  bool isDayOnceStatus = false;
  float startTime = 0.0f;
  bool moveFlag = true;
  bool playerUpDownMove = false;
  bool isScaleUpActivated = false;
  // Goes up by one with each retry and back to 0 when a level is completed.
  int retryBossLevelCount = 0;

  Player();

  void Awake() override;
  void Start() override;
  void Update() override;

  void playGame();
  void retryGame();
  void askReview() {}

  // The course list entry for level `level` among `count` courses: level 1 takes entry 0, level
  // `count` the last, level `count` + 1 entry 0 again.
  static int courseIndex(int level, int count);
  // The colour scheme 0..4 of a level.
  static int colorScheme(int level);
  // The completion text for a stored progress and length.
  static std::string percentText(float progress, float length);
  // a + b held at the int range: a counter at its largest stays there.
  static int addSaturating(int a, int b);

 private:
  void updateMenuText();
  // Needs m_LEVEL_INDEX loaded and the previous course destroyed; it ends by starting play.
  void initialiseLevel();
  void saveGameDate();
  void updateLevelProgressBar();
  void LevelCompleteCall();
  void levelComplete();
  void applyColorScheme(int level);
  void stopEffects();
  void destroyCourse();
  // The stored level number, read as 1 (with one warning) when it is below 1.
  int storedLevel();

  // Kept per object, so a new Player can warn again about the same stored value.
  bool badLevelWarned_ = false;
};

}  // namespace tw
