/*
 * Runs one level after another from a stored level number. Start remembers the camera pose,
 * updateMenuText loads the number, and initialiseLevel builds the course and ends in playGame,
 * which opens the gate that Update checks. When m_LEVEL_COMPLETED is raised, Update closes the
 * gate and starts two delayed steps, LevelCompleteCall and then levelComplete, which saves,
 * advances the number and builds the next course. retryGame rebuilds the course without that save.
 * Both paths must clear the old course before initialiseLevel attaches a new one.
 */
#include "game/level/Player.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/level/CameraFollow.hpp"
#include "game/shell/SoundManager.hpp"
#include "game/shell/ZU_SceneManager.hpp"

namespace tw {

namespace {

// Scene-authored arrays stop the step on a bad index, as the reference engine's arrays do.
template <class V>
const typename V::value_type& at(const V& v, int i, const char* what) {
  if (i < 0 || static_cast<std::size_t>(i) >= v.size())
    throw IndexOutOfRangeException(
        std::string("IndexOutOfRangeException: Index was outside the bounds of the array (") + what + "[" +
        std::to_string(i) + "] of " + std::to_string(v.size()) + ")");
  // The cast cannot wrap here, because negative indices have already thrown.
  return v[static_cast<std::size_t>(i)];
}

constexpr const char* kDateFormat = "MM/dd/yyyy";

}  // namespace

// One assignment resets the whole shared state, because the public statics are references into
// levelState_; instance fields keep their values.
void Player::resetStatics() { levelState_ = PlayerLevelState{}; }

// These names are the link to Invoke: the strings passed to it in Update and LevelCompleteCall
// must match them exactly.
Player::Player() {
  invokable("LevelCompleteCall", [this] { LevelCompleteCall(); });
  invokable("levelComplete", [this] { levelComplete(); });
  invokable("playGame", [this] { playGame(); });
  invokable("retryGame", [this] { retryGame(); });
  invokable("askReview", [this] { askReview(); });
}

int Player::courseIndex(int level, int count) {
  // An empty list stops the level start, as the reference engine's integer division by zero would.
  if (count <= 0) throw IndexOutOfRangeException("DivideByZeroException: Attempted to divide by zero (empty list).");
  // With 10 courses, level 10 leaves 0, which becomes 10 and then entry 9; level 11 leaves 1 and
  // gives entry 0.
  int r = level % count;
  if (r == 0) r = count;
  return r - 1;
}

// Levels 1 to 5 give 0 to 4, and level 6 gives 0 again. Expects a level of at least 1, which
// storedLevel ensures.
int Player::colorScheme(int level) { return level % 5 == 0 ? 4 : (level - 1) % 5; }

// Progress 3 of length 8 is 37.5 and reads 37 %. A full or larger ratio reads 99 %, and a length
// of 0, the default when none is stored, reads 0 % without dividing.
std::string Player::percentText(float progress, float length) {
  if (length <= 0.0f) return "0 % Completed ";
  // Compared as a float first: a ratio past an int's range must not reach the conversion.
  const float ratio = progress / length * 100.0f;
  // NaN fails every ordered comparison, so without its own test it would reach the int conversion,
  // which is undefined for it.
  if (std::isnan(ratio) || ratio < 1.0f) return "0 % Completed ";
  if (ratio >= 100.0f) return "99 % Completed";
  return std::to_string(static_cast<int>(std::trunc(ratio))) + " % Completed ";
}

int Player::addSaturating(int a, int b) {
  // Summed in 64 bits because int overflow is undefined; INT_MAX plus 1 is then clamped back to
  // INT_MAX.
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

int Player::storedLevel() {
  const int level = PlayerPrefs::GetInt("LEVEL_INDEX", 1);
  if (level >= 1) return level;
  // The game never writes a level below 1: such a value came from outside, and the first level
  // is the safe reading of it.
  if (!badLevelWarned_) Debug::LogWarning(fmt::format("LEVEL_INDEX {} is below 1; playing level 1", level));
  badLevelWarned_ = true;
  return 1;
}

void Player::Awake() { startTime = Time::realtimeSinceStartup(); }

void Player::Start() {
  Debug::Log(fmt::format("Duration: {}", Time::realtimeSinceStartup() - startTime));

  // Must be read before initialiseLevel runs, since that puts the camera back to this saved pose
  // at each level start.
  Transform* cam = m_MainCamera->transform();
  m_CameraStartPos = cam->position();
  m_CameraStartRot = cam->rotation();

  // The daily marker: renewed on the first start and on the day it names.
  const std::string stored = PlayerPrefs::GetString("CURRENT_DATE", "");
  const LocalDateTime today = DateTime::Now();
  if (stored.empty() || stored == today.format(kDateFormat)) {
    PlayerPrefs::SetString("CURRENT_DATE", today.addDays(1).format(kDateFormat));
    isDayOnceStatus = true;
  }

  tmpMousePosition = Input::mousePosition();
  Input::setMultiTouchEnabled(false);
  Application::setTargetFrameRate(60);

  m_PlayerStartPosition = transform()->position();
  m_MainCameraStartPosition = cam->position();
  _CameraFollow = m_MainCamera->gameObject()->GetComponent<CameraFollow>();

  updateMenuText();
  initialiseLevel();

  m_MainMenuPanel->SetActive(false);
  m_InGamePanel->SetActive(true);
  stopEffects();
}

// Besides filling the labels, this loads m_LEVEL_INDEX, so it has to run after a new LEVEL_INDEX
// is stored and before initialiseLevel picks a course.
void Player::updateMenuText() {
  const int level = storedLevel();
  m_LEVEL_INDEX = level;
  m_LastPlayedLevelLength = PlayerPrefs::GetFloat("LAST_PLAYED_LEVEL_LENGTH_" + std::to_string(level), 0.0f);
  m_LevelLength = PlayerPrefs::GetFloat("LEVEL_LENGTH_" + std::to_string(level), 0.0f);
  m_LevelText->text = "Level " + std::to_string(level);
  m_PercentText->text = percentText(m_LastPlayedLevelLength, m_LevelLength);
  m_InGameLevelScoreText->text = std::to_string(PlayerPrefs::GetInt("COIN_SCORE", 0));
  m_InGameLevelStartIndexText->text = std::to_string(level);
  m_InGameLevelCompleteIndexText->text = std::to_string(addSaturating(level, 1));
  m_InGameLevelProgressBarImage->setFillAmount(0.0f);
  m_CurrentLevelProgress = 0.0f;
}

void Player::initialiseLevel() {
  m_PLAY_LEVEL_COMPLE_ANIMATION = false;
  m_IsPlayerIsInWater = false;
  MARBLE_1_COUNT = MARBLE_2_COUNT = 0;
  LIVE_MARBLE_1_COUNT = LIVE_MARBLE_2_COUNT = 0;
  CameraFollow::_state = CAMERA_STATE::DEFAULT;
  m_DynamicInstrObj->gameObject()->SetActive(m_LEVEL_INDEX == 1);

  m_PlayerColorIndex = courseIndex(m_LEVEL_INDEX, static_cast<int>(m_SplashPaintPrefab.size()));
  m_DiskCount = 0;
  m_PerfectTextCount = 0;
  m_PlayerEndActivated = false;

  Transform* slide = m_SlidingControlTransform.require();
  const Vector3 sp = slide->position();
  slide->setPosition({4.0f, sp.y, sp.z});

  m_LevelEndCameraEffectOffset = 0.0f;
  isDestroyingOrLevelCompletingGame = false;
  isFeverActive = false;
  m_PLAYER_OBSTACLE_SECTION_INDEX = Random::Range(10, 25);
  m_CoinScoreValue = 0;
  m_CurrentLevelProgress = 0.0f;
  m_IsMouseDown = false;

  Transform* cam = m_MainCamera->transform();
  cam->setPosition(m_CameraStartPos);
  cam->setRotation(m_CameraStartRot);

  const LazyAsset<GameObject>& courseTemplate =
      at(m_LevelsObjects, courseIndex(m_LEVEL_INDEX, static_cast<int>(m_LevelsObjects.size())), "m_LevelsObjects");
  GameObject* course = Instantiate(courseTemplate.require());
  // Counts direct children only; a marble nested deeper in the course is not included.
  for (Transform* child : course->transform()->children()) {
    if (child->gameObject()->CompareTag("MARBLE_1")) ++MARBLE_1_COUNT;
    if (child->gameObject()->CompareTag("MARBLE_2")) ++MARBLE_2_COUNT;
  }
  course->transform()->SetParent(m_ALL_OBJECT_SET->transform(), true);
  // updateLevelProgressBar divides by this, so it must be nonzero before playGame lets Update run.
  m_CurrentLevelLength = 1.0f;

  applyColorScheme(m_LEVEL_INDEX);
  updateMenuText();
  playGame();
}

void Player::applyColorScheme(int level) {
  const int s = colorScheme(level);
  const std::vector<Color>* tables[] = {&m_Material_1_Color, &m_Material_2_Color, &m_Material_3_Color,
                                        &m_Material_4_Color, &m_Material_5_Color};
  Ref<Material>* materials[] = {&m_Material_1, &m_Material_2, &m_Material_3, &m_Material_4, &m_Material_5};
  const char* names[] = {"m_Material_1_Color", "m_Material_2_Color", "m_Material_3_Color", "m_Material_4_Color",
                         "m_Material_5_Color"};
  // Each table is read at the same entry: level 8 gives scheme 2, so every material here takes
  // entry 2 of its own table.
  for (int i = 0; i < 5; ++i) (*materials[i])->color = at(*tables[i], s, names[i]);
  m_Material_6->color = at(m_Material_6_Color, s, "m_Material_6_Color");
  // Reached on levels 3, 8, 13 and so on. In the other schemes materials 7 and 8 keep the colours
  // they have.
  if (s == 2) {
    m_Material_7->color = at(m_Material_5_Color, 1, "m_Material_5_Color");
    m_Material_8->color = at(m_Material_6_Color, 1, "m_Material_6_Color");
  }
}

void Player::stopEffects() {
  m_LevelCompleteFx1->Stop();
  m_LevelCompleteFx2->Stop();
  m_LevelCompleteFx3->Stop();
}

void Player::playGame() {
  stopEffects();
  isDestroyingOrLevelCompletingGame = false;
  isDestroyFlag = false;
  m_MainMenuPanel->SetActive(false);
  m_InGamePanel->SetActive(true);
  m_BestScoreText->text.clear();
  m_IS_GAME_PLAYING = true;
}

void Player::updateLevelProgressBar() {
  const float f = m_CurrentLevelProgress / m_CurrentLevelLength;
  m_ProgressPercentage = f;
  m_InGameLevelProgressBarImage->setFillAmount(f);
}

void Player::Update() {
  // Stays shut from completion until the next playGame, so nothing below runs during the two
  // delays.
  if (!m_IS_GAME_PLAYING) return;
  updateLevelProgressBar();
  m_InGameLevelScoreText->text = std::to_string(PlayerPrefs::GetInt("COIN_SCORE", 0));

  const bool visible = !(m_TapToPlayText->gameObject()->activeInHierarchy() || m_PLAY_LEVEL_COMPLE_ANIMATION);
  m_RetryButton->SetActive(visible);
  m_SettingButton->SetActive(visible);
  m_SET->SetActive(visible);

  // The request is consumed at once and the gate closed, so one raise schedules one
  // LevelCompleteCall.
  if (m_LEVEL_COMPLETED) {
    m_LEVEL_COMPLETED = false;
    isDestroyingOrLevelCompletingGame = true;
    m_CurrentLevelProgress = 0.0f;
    m_IS_GAME_PLAYING = false;
    m_LevelCompleteFx1->Play();
    m_LevelCompleteFx2->Play();
    m_LevelCompleteFx3->Play();
    Invoke("LevelCompleteCall", 2.0f);
    if (ZU_SceneManager* sm = m_SceneManager.get())
      if (GameObject* skip = sm->m_SkipAdGM.get()) skip->SetActive(false);
  }
  if (m_PlayerEndFlag) m_PlayerEndFlag = false;
}

// Runs 2 seconds after completion and schedules levelComplete 2 seconds later, so the next course
// comes about 4 seconds after the finish.
void Player::LevelCompleteCall() {
  m_LevelEndCameraEffectOffset = 0.0f;
  stopEffects();
  Invoke("levelComplete", 2.0f);
  if (FloatingText* ft = FloatingText::instance.get())
    ft->InitializeScriptableText(7, transform()->position(), "TUMBAROO!");
  // m_LEVEL_INDEX still names the finished level here, so the first ad call follows level 4.
  if (m_LEVEL_INDEX > 3)
    if (ZU_SceneManager* sm = m_SceneManager.get()) sm->showIntersittialAd();
}

// Takes every direct child of m_ALL_OBJECT_SET, so anything else placed under that parent goes
// with the course.
void Player::destroyCourse() {
  for (Transform* child : m_ALL_OBJECT_SET->transform()->children()) world().Destroy(child->gameObject());
}

void Player::levelComplete() {
  if (AudioSource* fx = SoundManager::m_SoundFX_AS.get()) fx->Stop();
  m_TapToPlayText->gameObject()->SetActive(true);
  isLevelCompletePlatformEnabled = false;
  retryBossLevelCount = 0;
  m_IS_GAME_PLAYING = false;
  m_IS_LEVEL_COMPLETE = false;
  destroyCourse();
  // Must precede the LEVEL_INDEX write and updateMenuText: it saves under m_LEVEL_INDEX, which
  // still has to be the finished level, and it banks m_CoinScoreValue before that is zeroed.
  saveGameDate();
  PlayerPrefs::SetInt("LEVEL_INDEX", addSaturating(storedLevel(), 1));
  m_CoinScoreValue = 0;
  updateMenuText();
  initialiseLevel();
  m_MainMenuPanel->SetActive(false);
  m_InGamePanel->SetActive(true);
}

// LEVEL_INDEX is not written, so the same course is built again, and the coins held in
// m_CoinScoreValue are dropped without being banked.
void Player::retryGame() {
  m_TapToPlayText->gameObject()->SetActive(true);
  isDestroyFlag = false;
  isDestroyingOrLevelCompletingGame = false;
  retryBossLevelCount += 1;
  stopEffects();
  destroyCourse();
  m_CoinScoreValue = 0;
  m_MainMenuPanel->SetActive(false);
  m_InGamePanel->SetActive(true);
  m_BestScoreText->text.clear();
  initialiseLevel();
}

void Player::saveGameDate() {
  // Adds to the stored total: 120 stored and 15 collected give 135. Calling this twice before
  // m_CoinScoreValue is zeroed would count the coins twice.
  PlayerPrefs::SetInt("COIN_SCORE", addSaturating(PlayerPrefs::GetInt("COIN_SCORE", 0), m_CoinScoreValue));
  PlayerPrefs::SetFloat("LAST_PLAYED_LEVEL_LENGTH_" + std::to_string(m_LEVEL_INDEX), m_CurrentLevelProgress);
  PlayerPrefs::SetFloat("LEVEL_LENGTH_" + std::to_string(m_LEVEL_INDEX), m_CurrentLevelLength);
}

}  // namespace tw
