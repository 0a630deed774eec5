#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/AssetStore.hpp"
#include "engine/content/Instantiate.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/TextMesh.hpp"
#include "game/objects/Component_Head.hpp"
#include "game/objects/EscaObstacleRotator.hpp"
#include "game/objects/InfiniteRotate.hpp"
#include "game/objects/LeftRightMove.hpp"
#include "game/objects/ZU_ComponentModel.hpp"
#include "game/objects/ZU_RollarRotator.hpp"
#include "tests/game/objects/CourseFixture.hpp"
#include "tests/support/ShippedCourses.hpp"

namespace tw::test {
namespace {

class CourseTemplates : public CourseFixture {
 protected:
  CourseTemplates() { world.addModule<AssetStore>(world, std::filesystem::path(TW_ASSETS_DIR)); }
  GameObject* place(const std::string& path) {
    GameObject* t = world.module<AssetStore>()->loadTemplate(path);
    return Instantiate(t);
  }
};

// Every figure and object template loads, is placed, and runs a few seconds of play without a
// fault.
TEST_F(CourseTemplates, EveryFigureAndObjectTemplateLoadsAndRuns) {
  std::vector<std::string> paths;
  for (const char* dir : {"templates/figures", "templates/objects"})
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(TW_ASSETS_DIR) / dir))
      paths.push_back(std::string(dir) + "/" + e.path().stem().string());
  ASSERT_GE(paths.size(), 20u);
  floatingText();
  Player::m_IS_GAME_PLAYING = true;
  Player::m_LEVEL_INDEX = 3;
  float x = 0;
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    GameObject* go = place(p);
    go->transform()->setPosition({x, 1, 0});
    x += 12;
  }
  frames(150);
}

TEST_F(CourseTemplates, TheFiguresBuildTheirPartsFromTheirTemplates) {
  GameObject* disk = place("templates/figures/disk_figure");
  GameObject* marble = place("templates/figures/marble_figure");
  marble->transform()->setPosition({10, 0, 0});
  frames(60);
  const auto pieces = [](GameObject* fig) {
    int n = 0;
    for (auto* m : fig->GetComponentsInChildren<ZU_ComponentModel>()) {
      EXPECT_FALSE(m->generating());
      n += static_cast<int>(children(m->gameObject()).size());
    }
    return n;
  };
  // Disk figure: base 4, trunk 10, legs 4 + 4 + 3 + 3, arms 4 + 4 + 3 + 3.
  EXPECT_EQ(pieces(disk), 42);
  EXPECT_EQ(children(disk->GetComponentInChildren<Component_Head>()->gameObject()).size(), 7u);
  // Marble figure: ten trunk rows, legs of 10 / 2 - 2 = 3, upper arms of 8 / 2 = 4.
  EXPECT_EQ(pieces(marble), 10 + 3 + 3 + 4 + 4);
  EXPECT_EQ(children(marble->GetComponentInChildren<Component_Head>()->gameObject()).size(), 14u);
  EXPECT_EQ(disk->GetComponentInChildren<ZU_ComponentModel>()->m_MainPlayer.get(), disk) << "refers to its own copy";
}

TEST_F(CourseTemplates, TheCollapsingMarbleFigureFallsApartAndBuildsItselfAgain) {
  Player::m_IS_GAME_PLAYING = true;
  GameObject* fig = place("templates/figures/marble_figure_collapsing");
  ZU_ComponentModel* body = nullptr;
  for (auto* m : fig->GetComponentsInChildren<ZU_ComponentModel>())
    if (m->gameObject()->name() == "Body") body = m;
  ASSERT_NE(body, nullptr);
  const auto rows = [&] { return children(body->gameObject()).size(); };
  frames(100);  // 2 s: built
  EXPECT_EQ(rows(), 10u);
  frames(175);  // 5.5 s: the trunk's collider went off at 5 s
  EXPECT_EQ(rows(), 0u);
  frames(150);  // 8.5 s: back on at 7.5 s, built again
  EXPECT_EQ(rows(), 10u);
}

TEST_F(CourseTemplates, TheHammerCharacterRunsToANumberedBoxAndHammersItDown) {
  Player::m_IS_GAME_PLAYING = true;
  GameObject* hero = place("templates/objects/hammer_character");
  hero->transform()->setPosition({0, 0, 0});
  GameObject* box = place("templates/objects/numbered_box_20");
  box->transform()->setPosition({0, 0.5f, 4});
  auto* label = box->GetComponentInChildren<TextMesh>();
  Ref<GameObject> alive = box;
  std::vector<std::string> shown;
  ASSERT_TRUE(frameUntil(
      [&] {
        if (alive && (shown.empty() || shown.back() != label->text)) shown.push_back(label->text);
        return !alive;
      },
      600))
      << "the box still stands, showing " << shown.back();
  EXPECT_EQ(shown, (std::vector<std::string>{"20", "15", "10", "5"}));
  EXPECT_EQ(log.count("myCollider Hammer"), 4);
  EXPECT_LT(hero->transform()->position().z, 3.5f) << "stopped at the box's face";
}

// Nothing that moves by itself on a course of the level list (sliders, hiding walls, swings,
// spinners, rollers, carriers, with whatever they carry) reaches through the walls of the box
// (x 0 to 8, z 0 to 12) over a full sweep, at the speed of the level the course plays on. A
// carrier on the stage before the box keeps to the box's width.
TEST_F(CourseTemplates, NothingThatMovesOnACourseOfTheListLeavesItsBox) {
  floatingText();
  Player::m_IS_GAME_PLAYING = true;
  for (const Course& c : shippedCourses()) {
    SCOPED_TRACE(c.name);
    Player::m_LEVEL_INDEX = c.level;
    GameObject* course = place("courses/" + c.name);
    std::vector<std::pair<Collider*, bool>> moving;  // and whether it starts inside the box
    for (Component* m : course->GetComponentsInChildren<Component>())
      if (dynamic_cast<LeftRightMove*>(m) || dynamic_cast<EscaObstacleRotator*>(m) ||
          dynamic_cast<InfiniteRotate*>(m) || dynamic_cast<ZU_RollarRotator*>(m))
        for (Collider* col : m->gameObject()->GetComponentsInChildren<Collider>(true)) {
          const float z = col->transform()->position().z;
          moving.emplace_back(col, z > 0.0f && z < 12.0f);
        }
    for (int i = 0; i < 350; ++i) {  // 7 s: a slider's sweep there and back, a swing's period
      frame();
      for (const auto& [col, inside] : moving) {
        const Bounds b = col->bounds();
        ASSERT_GE(b.min().x, -1e-3f) << col->gameObject()->name() << " at " << i;
        ASSERT_LE(b.max().x, 8.0f + 1e-3f) << col->gameObject()->name() << " at " << i;
        if (!inside) continue;
        ASSERT_GE(b.min().z, -1e-3f) << col->gameObject()->name() << " at " << i;
        ASSERT_LE(b.max().z, 12.0f + 1e-3f) << col->gameObject()->name() << " at " << i;
      }
    }
    world.Destroy(course);
    frame();
  }
}

TEST_F(CourseTemplates, AFrisbeeDiskDroppedOnTheFinishPlatformPaysItsValue) {
  FloatingTextSpy* ft = floatingText();
  place("templates/objects/finish_platform")->transform()->setPosition({0, 0, 0});
  GameObject* disk = place("templates/objects/frisbee_50");
  disk->setName("50");  // as a course places it; a copy's own name ends in "(Clone)"
  disk->transform()->setPosition({0, 2, 0});
  ASSERT_TRUE(frameUntil([] { return Player::m_LEVEL_COMPLETED; }, 400));
  EXPECT_EQ(Player::m_CoinScoreValue, 50);
  ASSERT_EQ(ft->requests.size(), 1u);
  EXPECT_EQ(ft->requests[0].message, "50 coins collected.");
}

}  // namespace
}  // namespace tw::test
