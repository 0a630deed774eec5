/*
 * Builds a level scene in code and gives tests the means to run it and look inside. The
 * constructor prepares the world and its services, SetUp clears the game's statics, and build()
 * creates the objects and wires them into the hub; after that, time moves only when a test asks
 * for frames. The world owns the scene objects, and the fixture keeps plain pointers to them.
 * Spies stand in for parts the hub calls, and TearDown turns errors left in the log into failures.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Clock.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/prefs/PrefsModule.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/AllComponents.hpp"
#include "game/GameStatics.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/level/CameraFollow.hpp"
#include "game/level/Player.hpp"
#include "game/level/TumbarooController.hpp"
#include "game/shell/SoundManager.hpp"
#include "game/shell/ZU_SceneManager.hpp"
#include "tests/engine/math/Near.hpp"
#include "tests/game/FloatingTextSpy.hpp"
#include "tests/support/ShellServices.hpp"

namespace tw {
// Placed in the namespace of Color, because GoogleTest finds PrintTo through the argument's type.
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace tw

namespace tw::test {

// Counts the interstitial requests the hub makes.
class SceneManagerSpy : public ZU_SceneManager {
 public:
  int interstitials = 0;
  // Does not call the base, so a request leaves nothing but the count.
  void showIntersittialAd() override { ++interstitials; }
};

// One course template: its direct children tagged "MARBLE_1" / "MARBLE_2", optionally marbles
// nested one level deeper (which the hub must not count), and a completion watcher.
struct CourseLayout {
  std::string name;
  int marbles1 = 1;
  int marbles2 = 1;
  // These go under an extra "Lane" child, so they carry the tag without being direct children of
  // the course.
  int nestedMarbles1 = 0;
  // When false, the course has no TumbarooController and watcher() returns null.
  bool watcher = true;
};

struct LevelSceneOptions {
  std::vector<CourseLayout> courses;  // empty: twelve courses "Course_01".."Course_12", 1 + 1 marbles each
  bool cameraFollowsSlider = true;    // false: the camera follow has no followed object
};

// A level scene without physics: the hub `Player` with every scene field assigned in code, the
// camera with its follow component, the shell pieces the hub calls into (as spies), and course
// templates. Tests set the store, call build(), then run frames.
class LevelFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // Its blue of 0.75 differs from the 0.05 of every table colour, so a material that was never
  // painted can be told from a painted one.
  static inline const Color kUntouched{0.25f, 0.5f, 0.75f, 1.0f};  // the materials' colour before any level

  LevelFixture() {
    registerAllComponents();
    world.addModule<InputModule>();
    // A given local time instead of the machine's, so results do not depend on when the tests run.
    world.setClock(Clock(LocalDateTime{2026, 5, 3, 15, 30, 0}));
    test::installShellServices(world);
  }

  // Runs before the test body, so it cannot wipe the statics that build() and the tests set later.
  void SetUp() override { resetGameStatics(); }

  // A callback that throws only stops its own step, so a silent fault would pass unseen.
  void TearDown() override {
    // A test that provokes errors sets this flag and has to check the log itself.
    if (errorsExpected) return;
    for (const std::string& e : log.texts(LogLevel::Error)) ADD_FAILURE() << "logged error: " << e;
  }

  // The entry e of colour table t (1..6): every entry of every table differs.
  static Color tableColor(int t, int e) {
    // Red gives the table and green the entry: table 1, entry 0 is (0.1, 0, 0.05) and table 6,
    // entry 4 is (0.6, 0.8, 0.05).
    return {0.1f * static_cast<float>(t), 0.2f * static_cast<float>(e), 0.05f, 1.0f};
  }

  // Pads to two digits: 5 gives "Course_05" and 12 gives "Course_12".
  static std::string courseName(int i) { return (i < 10 ? "Course_0" : "Course_") + std::to_string(i); }

  void build(LevelSceneOptions o = {}) {
    // Call build() once per test: it appends to the member vectors, so a second call would leave
    // the first scene's entries in front. The options come by value because the default courses
    // are filled in here.
    if (o.courses.empty())
      for (int i = 1; i <= 12; ++i) o.courses.push_back({courseName(i)});

    // Shell first, so its components run before the hub's in every pass.
    GameObject* shell = world.CreateGameObject("Shell");
    sceneManager = child<SceneManagerSpy>("SceneManager", shell);
    skipControl = world.CreateGameObject("SkipAd");
    sceneManager->m_SkipAdGM = skipControl;
    floatingText = child<FloatingTextSpy>("FloatingText", shell);
    GameObject* sound = world.CreateGameObject("SoundManager");
    sound->transform()->SetParent(shell->transform());
    effects = sound->AddComponent<AudioSource>();
    // Looping keeps the sound from ending by itself, so isPlaying() turning false means that
    // something stopped it.
    effects->loop = true;
    SoundManager::m_SoundFX_AS = effects;

    slider = world.CreateGameObject("SlidingControl");
    // With the camera at z = -4 and this object at z = 6, the depth offset to keep is -10.
    slider->transform()->setPosition({1.0f, 0.5f, 6.0f});

    GameObject* camObj = world.CreateGameObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform()->setPosition({0.0f, 10.0f, -4.0f});
    camObj->transform()->setEulerAngles({30.0f, 0.0f, 0.0f});
    camera = camObj->AddComponent<Camera>();
    follow = camObj->AddComponent<CameraFollow>();
    if (o.cameraFollowsSlider) follow->objectToFollow = slider;

    holder = world.CreateGameObject("AllObjectSet");
    holder->transform()->setPosition({1.0f, 2.0f, 3.0f});  // off the origin, so world-pose keeping shows

    GameObject* fxRoot = world.CreateGameObject("Effects");
    for (int i = 0; i < 3; ++i) fx[i] = child<ParticleSystem>("Fx" + std::to_string(i + 1), fxRoot);

    GameObject* canvas = world.CreateGameObject("Canvas");
    mainMenu = world.CreateGameObject("MainMenuPanel");
    mainMenu->transform()->SetParent(canvas->transform());
    inGame = world.CreateGameObject("InGamePanel");
    inGame->transform()->SetParent(canvas->transform());
    inGame->SetActive(false);

    for (int i = 0; i < 8; ++i) {
      // Each material has its own allocation, so the plain pointers handed to the hub stay valid
      // while this vector grows.
      materials.push_back(std::make_unique<Material>("Material_" + std::to_string(i + 1), kUntouched));
    }

    for (int i = 0; i < 3; ++i) splash.push_back(world.CreateTemplate("Splash" + std::to_string(i)));
    for (std::size_t i = 0; i < o.courses.size(); ++i)
      templates.push_back(makeCourse(o.courses[i], static_cast<int>(i)));

    hub = world.CreateGameObject("Hub");
    // Differs from the positions of the slider and the holder, so a check for the hub's position
    // cannot pass by mistake with theirs.
    hub->transform()->setPosition({4.0f, 2.0f, 6.0f});
    // The fields are filled after the component is added: they are ready for the first frame, but
    // not for anything that runs during AddComponent itself.
    player = hub->AddComponent<Player>();
    Player& p = *player;
    p.m_SceneManager = sceneManager;
    p.m_SplashPaintPrefab = {splash.begin(), splash.end()};
    p.m_SlidingControlTransform = slider->transform();
    // Keeps the order of the templates, so with the default courses index 0 is "Course_01".
    for (GameObject* t : templates) p.m_LevelsObjects.emplace_back(t);
    p.m_MainCamera = camera;
    p.m_ALL_OBJECT_SET = holder;
    p.m_MainMenuPanel = mainMenu;
    p.m_InGamePanel = inGame;
    p.m_RetryButton = world.CreateGameObject("RetryButton");
    p.m_SettingButton = world.CreateGameObject("SettingButton");
    p.m_SET = world.CreateGameObject("TopBar");
    p.m_LevelText = child<Text>("LevelText", mainMenu);
    p.m_PercentText = child<Text>("PercentText", mainMenu);
    p.m_BestScoreText = child<Text>("BestScoreText", mainMenu);
    p.m_TapToPlayText = child<Text>("TapToPlay", mainMenu);
    p.m_DynamicInstrObj = child<Text>("Instruction", inGame);
    p.m_InGameLevelScoreText = child<Text>("Score", inGame);
    p.m_InGameLevelStartIndexText = child<Text>("StartIndex", inGame);
    p.m_InGameLevelCompleteIndexText = child<Text>("CompleteIndex", inGame);
    p.m_InGameLevelProgressBarImage = child<Image>("Fill", inGame);
    // Pointers to the numbered members let one loop fill them: slot 0 is m_Material_1 and takes
    // materials[0].
    Ref<Material>* slots[] = {&p.m_Material_1, &p.m_Material_2, &p.m_Material_3, &p.m_Material_4,
                              &p.m_Material_5, &p.m_Material_6, &p.m_Material_7, &p.m_Material_8};
    for (int i = 0; i < 8; ++i) *slots[i] = materials[static_cast<std::size_t>(i)].get();
    // There are six tables for eight materials; 7 and 8 get no colours here.
    std::vector<Color>* tables[] = {&p.m_Material_1_Color, &p.m_Material_2_Color, &p.m_Material_3_Color,
                                    &p.m_Material_4_Color, &p.m_Material_5_Color, &p.m_Material_6_Color};
    for (int t = 0; t < 6; ++t)
      for (int e = 0; e < 5; ++e) tables[t]->push_back(tableColor(t + 1, e));
    p.m_LevelCompleteFx1 = fx[0];
    p.m_LevelCompleteFx2 = fx[1];
    p.m_LevelCompleteFx3 = fx[2];
  }

  // Builds the default scene on stored level `level` and runs its first frame.
  void startAt(int level, LevelSceneOptions o = {}) {
    // Stored before the first frame, so the scene starts on this level and not on the default.
    PrefsModule::of(world).setInt("LEVEL_INDEX", level);
    build(std::move(o));
    frame();
  }

  void frame() { world.step(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Rounds to the nearest frame, since cutting off could lose one when the product falls just
  // below a whole number. For example, 0.95 s becomes 57 frames.
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }

  // The course in play: the holder's one child that is not on its way out.
  GameObject* course() const {
    GameObject* found = nullptr;
    // A course being replaced stays among the children until its destruction is carried out, so
    // those with a pending request are passed over.
    for (Transform* c : holder->transform()->children())
      if (!c->gameObject()->destroyRequested()) {
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. With two
        // live courses the test fails and the later one is returned.
        EXPECT_EQ(found, nullptr) << "more than one live course";
        found = c->gameObject();
      }
    return found;
  }
  std::string courseInPlay() const {
    GameObject* c = course();
    // A readable word instead of a null pointer, so a failed comparison shows that no course was
    // there.
    return c ? c->name() : "<none>";
  }
  TumbarooController* watcher() const {
    GameObject* c = course();
    return c ? c->GetComponentInChildren<TumbarooController>() : nullptr;
  }
  // Counts from 1 like the hub's members, so material(1) is materials[0]; n must be 1 to 8, and
  // build() must have run.
  Material& material(int n) const { return *materials[static_cast<std::size_t>(n - 1)]; }
  // Gives 1 when nothing has been stored.
  int storedLevel() { return PrefsModule::of(world).getInt("LEVEL_INDEX", 1); }
  // Not the opposite of allEffectsPlaying(): with one or two of the three running, this is true
  // and the other false.
  bool anyEffectPlaying() const { return fx[0]->isPlaying() || fx[1]->isPlaying() || fx[2]->isPlaying(); }
  bool allEffectsPlaying() const { return fx[0]->isPlaying() && fx[1]->isPlaying() && fx[2]->isPlaying(); }

  // Members are destroyed in reverse order, so the log, declared before the world, still exists
  // while the world is torn down.
  LogCapture log;
  bool errorsExpected = false;
  std::vector<std::unique_ptr<Material>> materials;  // assets outlive the world that uses them
  World world;
  // The pointers from here on own nothing. They are null until build(), and one whose object is
  // destroyed during a test is not cleared.
  SceneManagerSpy* sceneManager = nullptr;
  GameObject* skipControl = nullptr;
  FloatingTextSpy* floatingText = nullptr;
  AudioSource* effects = nullptr;
  GameObject* slider = nullptr;
  Camera* camera = nullptr;
  CameraFollow* follow = nullptr;
  GameObject* holder = nullptr;
  ParticleSystem* fx[3] = {};
  GameObject* mainMenu = nullptr;
  GameObject* inGame = nullptr;
  std::vector<GameObject*> splash;
  std::vector<GameObject*> templates;
  GameObject* hub = nullptr;
  Player* player = nullptr;

 private:
  // Attaches the object to its parent before adding the component, so the component starts out in
  // its final place in the tree.
  template <class T>
  T* child(const std::string& name, GameObject* parent) {
    GameObject* go = world.CreateGameObject(name);
    go->transform()->SetParent(parent->transform());
    return go->AddComponent<T>();
  }

  GameObject* templateChild(const std::string& name, const std::string& tag, GameObject* parent) {
    GameObject* go = world.CreateTemplate(name);
    go->setTag(tag);
    // Passing false keeps the local pose, so the child sits at the course's own origin. Keeping
    // the world pose would build the reverse of the course's shift and turn into it.
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }

  GameObject* makeCourse(const CourseLayout& layout, int index) {
    GameObject* t = world.CreateTemplate(layout.name);
    // Gives each course its own pose, so a mix-up shows: index 4 lies at z = 14 and is turned by
    // 60 degrees.
    t->transform()->setPosition({0.0f, 0.0f, 10.0f + static_cast<float>(index)});
    t->transform()->setEulerAngles({0.0f, 15.0f * static_cast<float>(index), 0.0f});
    for (int i = 0; i < layout.marbles1; ++i) templateChild("Marble_1_" + std::to_string(i), "MARBLE_1", t);
    for (int i = 0; i < layout.marbles2; ++i) templateChild("Marble_2_" + std::to_string(i), "MARBLE_2", t);
    if (layout.nestedMarbles1 > 0) {
      GameObject* lane = templateChild("Lane", "Untagged", t);
      for (int i = 0; i < layout.nestedMarbles1; ++i)
        templateChild("Marble_1_nested" + std::to_string(i), "MARBLE_1", lane);
    }
    if (layout.watcher) templateChild("Watcher", "Untagged", t)->AddComponent<TumbarooController>();
    return t;
  }
};

}  // namespace tw::test
