/*
 * Checks how a figure's limbs, trunks and heads are put together piece by piece over successive
 * frames, and how a part sheds and regrows its pieces. part() or head() makes a figure, keeps it
 * in the shared player field and returns the builder component; built() then steps the world until
 * that component stops generating. The tests read the result from the part's live children, in the
 * order they were built. A test that loops over several figures destroys the current one before
 * making the next, since player holds just one.
 */
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "game/level/PlayerCenterOnGround.hpp"
#include "game/level/SlidingControls.hpp"
#include "game/objects/Component_Head.hpp"
#include "game/objects/FigureBuild.hpp"
#include "game/objects/ZU_ComponentModel.hpp"
#include "tests/game/objects/CourseFixture.hpp"

namespace tw::test {
namespace {

class FigureAssembly : public CourseFixture {
 protected:
  // A piece template: a small box with one child (the end cap a marble limb drops), and the
  // ground component that disk pieces get their player through.
  GameObject* pieceTemplate(const std::string& name, const Vector3& scale = {1.0f, 0.5f, 1.0f}) {
    // The scale differs from one on y, so a test can tell that a grown piece ends at its
    // template's scale and not at plain {1, 1, 1}.
    GameObject* t = templ(name);
    t->transform()->setLocalScale(scale);
    t->AddComponent<PlayerCenterOnGround>();
    GameObject* cap = world.CreateTemplate("Cap");
    cap->transform()->SetParent(t->transform(), false);
    return t;
  }

  // The tag and playerTag together choose the shape to build, and total is the requested count,
  // which marble figures may reduce or ignore.
  ZU_ComponentModel* part(const std::string& tag, const std::string& playerTag, int total) {
    player = object("Figure", {0, 0, 0}, playerTag);
    // The turn gives AMarbleLegStraightensItsPlayer something to undo. Positions are compared in
    // local space, so it does not disturb the other checks.
    player->transform()->setEulerAngles({0, 45, 0});
    GameObject* go = object("Part", {0, 1, 0}, tag, player);
    go->AddComponent<BoxCollider>()->isTrigger = true;
    object("Placeholder", {}, "Untagged", go);  // a piece left in the scene, cleared at start
    auto* m = go->AddComponent<ZU_ComponentModel>();
    m->m_MainPlayer = player;
    m->m_Prefab = pieceTemplate("Piece");
    m->m_MarblePrfab = templ("Marble");
    m->m_TotalCount = total;
    return m;
  }
  // Runs frames until the build is over.
  template <class T>
  void built(T* m) {
    frame();
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on to its own
    // checks. The limit of 300 frames is 6 s.
    ASSERT_TRUE(frameUntil([&] { return !m->generating(); }, 300));
    frame();
  }

  GameObject* player = nullptr;
};

// Where the first disk sits in the part's local space; the later ones share its y.
struct DiskCase {
  const char* tag;
  float firstX, y;
};

TEST_F(FigureAssembly, DiskTrunkAndBaseStackTenDisksAlongXInStepsOfATenth) {
  for (const DiskCase c : {DiskCase{"COMP_Body", -0.529f, 0.2f}, DiskCase{"COMP_CenterBase", -2.23f, 0.0f}}) {
    SCOPED_TRACE(c.tag);
    ZU_ComponentModel* m = part(c.tag, "Player_Disk", 10);
    built(m);
    const auto disks = children(m->gameObject());
    ASSERT_EQ(disks.size(), 10u);
    for (std::size_t k = 0; k < disks.size(); ++k) {
      const Transform* t = disks[k]->transform();
      // For the body the ten disks run from -0.529 to -0.529 + 0.9 = 0.371, for the base from
      // -2.23 to -1.33.
      EXPECT_NEAR(t->localPosition().x, c.firstX + 0.1f * static_cast<float>(k), 1e-4f);
      EXPECT_FLOAT_EQ(t->localPosition().y, c.y);
      // A quarter turn about z lays the disk's own y axis along x, the direction of the stack.
      EXPECT_TRUE(SameRotation(t->localRotation(), Quaternion::Euler(0, 0, 90)));
      EXPECT_TRUE(VecNear(t->localScale(), {1.0f, 0.5f, 1.0f}, 1e-6f)) << "popped in to the template's scale";
      EXPECT_EQ(disks[k]->GetComponent<PlayerCenterOnGround>()->m_MainPlayer.get(), player);
    }
    // Removes the whole figure at once, part and disks included, so the next case starts without
    // it.
    world.DestroyImmediate(player);
  }
}

TEST_F(FigureAssembly, PiecesPopInOverAFewFramesAtMostOnePerFrame) {
  ZU_ComponentModel* m = part("COMP_Body", "Player_Disk", 4);
  std::vector<std::size_t> counts;
  for (int i = 0; i < 8; ++i) {
    frame();
    counts.push_back(children(m->gameObject()).size());
  }
  // The first disk is there after the first frame and one more follows in each of the next three,
  // then the count holds at the four asked for.
  EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 3, 4, 4, 4, 4, 4}));
  // The first disk grew over 0.05 s (three frames), the last is full a few frames after it came.
  EXPECT_TRUE(VecNear(children(m->gameObject())[3]->transform()->localScale(), {1.0f, 0.5f, 1.0f}, 1e-6f));
  EXPECT_FALSE(m->generating());
}

// The total is what the part is asked for, pieces what it should really build, and baseY the local
// height of the first piece.
struct LimbCase {
  const char* tag;
  const char* playerTag;
  int total;
  int pieces;
  float baseY;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without it
// a failure would print the struct's raw bytes.
void PrintTo(const LimbCase& c, std::ostream* os) { *os << c.tag << " of " << c.playerTag << " with " << c.total; }

class LimbCounts : public FigureAssembly, public ::testing::WithParamInterface<LimbCase> {};

TEST_P(LimbCounts, ALimbBuildsThePiecesItsTagAndPlayerCallFor) {
  const LimbCase c = GetParam();
  ZU_ComponentModel* m = part(c.tag, c.playerTag, c.total);
  built(m);
  const auto pieces = children(m->gameObject());
  ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
  // Marble pieces stand further apart than disks. The third piece of a marble upper leg, k = 2,
  // sits at -0.8 + 2 * 0.338 = -0.124.
  const float step = std::string(c.playerTag) == "Player_Disk" ? 0.138f : 0.338f;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Transform* t = pieces[k]->transform();
    EXPECT_NEAR(t->localPosition().y, c.baseY + step * static_cast<float>(k), 1e-4f);
    // Each odd piece is twisted by 30 degrees about the limb's axis, so neighbours do not line up.
    EXPECT_TRUE(SameRotation(t->localRotation(), Quaternion::Euler(0, k % 2 == 1 ? 30.0f : 0.0f, 0))) << "piece " << k;
    EXPECT_TRUE(VecNear(t->localScale(), {1.0f, 0.5f, 1.0f}, 1e-6f));
  }
}

// Disk limbs build the full total. The marble rows fit integer halving: an upper hand of 7 gives 7
// / 2 = 3, while legs and lower hands lose two more, so 10 gives 3, 9 gives 2, and 3 gives 1 - 2,
// below zero, which builds nothing. A marble neck stays empty even with a total of 9.
INSTANTIATE_TEST_SUITE_P(Cases, LimbCounts,
                         ::testing::Values(LimbCase{"COMP_LeftLowerLeg", "Player_Marble", 7, 1, -1.41f},
                                           LimbCase{"COMP_RightUpperLeg", "Player_Marble", 3, 0, -0.8f},
                                           LimbCase{"COMP_RightUpperLeg", "Player_Marble", 10, 3, -0.8f},
                                           LimbCase{"COMP_LeftUpperHand", "Player_Marble", 7, 3, -0.8f},
                                           LimbCase{"COMP_RightLowerHand", "Player_Marble", 9, 2, -1.1f},
                                           LimbCase{"COMP_Neck", "Player_Marble", 9, 0, -0.8f},
                                           LimbCase{"COMP_LeftLowerLeg", "Player_Disk", 7, 7, -1.41f},
                                           LimbCase{"COMP_Neck", "Player_Disk", 3, 3, -0.8f}));

TEST_F(FigureAssembly, AMarbleLegStraightensItsPlayer) {
  ZU_ComponentModel* m = part("COMP_LeftUpperLeg", "Player_Marble", 7);
  built(m);
  EXPECT_TRUE(SameRotation(player->transform()->rotation(), Quaternion::identity()));
}

TEST_F(FigureAssembly, OnlyTheLastPieceOfAMarbleLimbKeepsItsFirstChild) {
  for (const char* playerTag : {"Player_Marble", "Player_Disk"}) {
    SCOPED_TRACE(playerTag);
    // Both figures end up with four pieces: the disk limb takes 4 as it is, the marble limb halves
    // 8.
    ZU_ComponentModel* m = part("COMP_LeftUpperHand", playerTag, std::string(playerTag) == "Player_Disk" ? 4 : 8);
    built(m);
    std::vector<int> caps;
    for (GameObject* p : children(m->gameObject())) caps.push_back(static_cast<int>(children(p).size()));
    EXPECT_EQ(caps, std::string(playerTag) == "Player_Disk" ? (std::vector<int>{1, 1, 1, 1})
                                                            : (std::vector<int>{0, 0, 0, 1}));
    world.DestroyImmediate(player);
  }
}

// Rows, marbles per row, and where the first marble of a row sits.
struct RowShape {
  std::vector<int> marbles;
  std::vector<float> x, r;
};
// Expects a part whose children are rows holding marbles. The radius is the first marble's
// distance from its row's centre, and a row without marbles gives 0 instead of reading past the
// end.
RowShape shapeOf(const GameObject* part) {
  RowShape s;
  for (GameObject* row : children(part)) {
    const auto ms = children(row);
    s.marbles.push_back(static_cast<int>(ms.size()));
    s.x.push_back(row->transform()->localPosition().x);
    s.r.push_back(ms.empty() ? 0.0f : ms[0]->transform()->localPosition().magnitude());
  }
  return s;
}

TEST_F(FigureAssembly, AMarbleTrunkIsABarrelOfTenRingsAndEightyEightMarblesWhateverItsCount) {
  for (const char* tag : {"COMP_Body", "COMP_CenterBase"}) {
    SCOPED_TRACE(tag);
    // The total of 3 is deliberately far from ten, to show that the trunk ignores it. The marbles
    // in the list below add up to 5 * 10 + 2 * 9 + 2 * 8 + 4 = 88.
    ZU_ComponentModel* m = part(tag, "Player_Marble", 3);
    built(m);
    const RowShape s = shapeOf(m->gameObject());
    EXPECT_EQ(s.marbles, (std::vector<int>{10, 10, 10, 10, 10, 9, 9, 8, 8, 4}));
    const float x[] = {0.6068f, 0.5018f, 0.3750f, 0.2318f, 0.0784f, -0.0784f, -0.2318f, -0.3750f, -0.5018f, -0.6068f};
    // The x positions mirror about zero but the radii do not: row 2 has 0.7928 and its
    // counterpart, row 7, has 0.6928. The order of the rows therefore matters.
    const float r[] = {0.7202f, 0.7445f, 0.7928f, 0.7608f, 0.7956f, 0.7956f, 0.7608f, 0.6928f, 0.5945f, 0.4702f};
    const auto rows = children(m->gameObject());
    for (std::size_t i = 0; i < 10; ++i) {
      EXPECT_EQ(rows[i]->name(), std::to_string(i));
      EXPECT_NEAR(s.x[i], x[i], 1e-4f);
      EXPECT_NEAR(s.r[i], r[i], 1e-4f);
      // Each ring is turned 10 degrees further about x than the one before, from 0 for the first
      // to 90 for the last.
      EXPECT_TRUE(
          SameRotation(rows[i]->transform()->localRotation(), Quaternion::Euler(10.0f * static_cast<float>(i), 0, 0)));
      EXPECT_TRUE(VecNear(rows[i]->transform()->localScale(), {1, 1, 1}, 1e-6f));
      EXPECT_TRUE(VecNear(children(rows[i])[0]->transform()->localScale(), {0.4f, 0.4f, 0.2f}, 1e-6f));
    }
    world.DestroyImmediate(player);
  }
}

// The total of 12 shows that the tag alone rules the build out. built() also requires that such a
// part stops generating and does not wait forever.
TEST_F(FigureAssembly, APartWithAnUnknownTagOfAMarblePlayerBuildsNothing) {
  ZU_ComponentModel* m = part("Untagged", "Player_Marble", 12);
  built(m);
  EXPECT_TRUE(children(m->gameObject()).empty()) << "the placeholder is cleared and nothing built";
}

TEST_F(FigureAssembly, DisablingTheColliderDuringABuildDropsThePiecesAsTheyComeAndEnablingRebuilds) {
  Player::m_IS_GAME_PLAYING = true;
  ZU_ComponentModel* m = part("COMP_Body", "Player_Disk", 10);
  block("Floor", {0, -3, 0}, {20, 1, 20});
  // One disk comes per frame, so the collider goes off with three built and seven still to come.
  frames(3);
  ASSERT_EQ(children(m->gameObject()).size(), 3u);
  const float fallFrom = m->transform()->position().y;
  m->GetComponent<Collider>()->setEnabled(false);
  frame();
  std::vector<Ref<GameObject>> dropped;
  // Twenty frames leave room for the seven remaining disks to arrive, be dropped and fall a
  // little. At most one is attached at a time, the one just added.
  for (int i = 0; i < 20; ++i) {
    EXPECT_LE(children(m->gameObject()).size(), 1u) << "a piece added by the build goes on the next frame";
    frame();
  }
  // Dropped pieces have no parent, so they turn up among the root objects; the ground component
  // from the piece template tells them from the floor and the figure.
  for (GameObject* go : world.rootObjects())
    if (go->GetComponent<PlayerCenterOnGround>()) dropped.emplace_back(go);
  ASSERT_EQ(dropped.size(), 10u) << "every piece of the build, detached";
  for (const auto& d : dropped) {
    EXPECT_NE(d->GetComponent<Rigidbody>(), nullptr);
    // Body disks are built 0.2 above the part's origin, so being below that origin means a real
    // drop and not just the starting offset.
    EXPECT_LT(d->transform()->position().y, fallFrom) << "tumbles under gravity";
  }
  frames(100);  // 2 s after the last one fell
  // A Ref tests false once its object is destroyed, so it can be asked here where a raw pointer
  // would dangle.
  for (const auto& d : dropped) EXPECT_FALSE(d) << "gone after two seconds";

  m->GetComponent<Collider>()->setEnabled(true);
  built(m);
  EXPECT_EQ(children(m->gameObject()).size(), 10u);
}

// The playing flag is left as SetUp's reset leaves it. With it set, as in the test above, the same
// disabling would detach the three disks.
TEST_F(FigureAssembly, BeforePlayThePartNeitherFallsApartNorRebuilds) {
  ZU_ComponentModel* m = part("COMP_Body", "Player_Disk", 3);
  built(m);
  m->GetComponent<Collider>()->setEnabled(false);
  frames(5);
  EXPECT_EQ(children(m->gameObject()).size(), 3u);
}

// ---- head

class HeadAssembly : public FigureAssembly {
 protected:
  // The number of templates is separate from total, so a test can offer more than the head needs
  // or too few. Of the two children placed here the first should survive the build and the second
  // be cleared.
  Component_Head* head(const std::string& playerTag, int total, int templates) {
    player = object("Figure", {}, playerTag);
    GameObject* go = object("Head", {0, 2, 0}, "Untagged", player);
    object("Face", {}, "Untagged", go);
    object("Leftover", {}, "Untagged", go);
    auto* h = go->AddComponent<Component_Head>();
    h->m_MainPlayer = player;
    for (int i = 0; i < templates; ++i) h->m_Prefab.emplace_back(templ("Disk" + std::to_string(i)));
    h->m_MarblePrfab = templ("Marble");
    h->m_TotalCount = total;
    return h;
  }
};

TEST_F(HeadAssembly, ADiskHeadTakesItsTemplatesInOrderTowardMinusXAndKeepsItsFirstChild) {
  Component_Head* h = head("Player_Disk", 3, 5);
  built(h);
  const auto kids = children(h->gameObject());
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(kids[0]->name(), "Face");
  // Each disk sits 0.075 further toward minus x: 0.4439, then 0.3689, then 0.2939. Three of the
  // five templates are used, and the clone's name shows which.
  const float xs[] = {0.4439f, 0.3689f, 0.2939f};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(kids[static_cast<std::size_t>(k + 1)]->name(), "Disk" + std::to_string(k) + "(Clone)");
    EXPECT_NEAR(kids[static_cast<std::size_t>(k + 1)]->transform()->localPosition().x, xs[k], 1e-4f);
  }
}

TEST_F(HeadAssembly, AMarbleHeadIsABallOfThirteenRingsAndAHundredThirtyMarbles) {
  // A total of 0 and an empty template list show that a marble head depends on neither.
  Component_Head* h = head("Player_Marble", 0, 0);
  built(h);
  auto rows = children(h->gameObject());
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[0]->name(), "Face");
  // With the face gone, index i is ring i, matching both the row names and ballRows().
  rows.erase(rows.begin());
  int total = 0;
  std::vector<int> counts;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->name(), std::to_string(i));
    const auto ms = children(rows[i]);
    counts.push_back(static_cast<int>(ms.size()));
    total += static_cast<int>(ms.size());
    // This compares against the builder's own table and so follows any change to it; the fixed
    // figures for rows 6 and 3 further down pin the shape itself.
    EXPECT_NEAR(rows[i]->transform()->localPosition().x, FigureBuild::ballRows()[i].x, 1e-6f);
    EXPECT_TRUE(VecNear(ms[0]->transform()->localScale(), {0.15f, 0.15f, 0.15f}, 1e-6f));
  }
  EXPECT_EQ(counts, (std::vector<int>{2, 4, 10, 14, 14, 14, 14, 14, 14, 14, 10, 4, 2}));
  EXPECT_EQ(total, 130);
  // The two end rings have radius zero, so both of their marbles share the ring's centre.
  for (std::size_t row : {std::size_t{0}, std::size_t{12}})
    for (GameObject* mbl : children(rows[row]))
      EXPECT_NEAR(mbl->transform()->localPosition().magnitude(), 0.0f, 1e-6f) << "row " << row << " sits at its centre";
  EXPECT_NEAR(rows[6]->transform()->localPosition().x, 0.0f, 1e-6f);
  EXPECT_NEAR(children(rows[3])[0]->transform()->localPosition().magnitude(), 0.4031f, 1e-4f);
}

TEST_F(HeadAssembly, ADiskHeadWithTooFewTemplatesStopsAtTheEndOfItsList) {
  // Running out of templates logs an error, which TearDown would otherwise report as a failure.
  errorsExpected = true;
  Component_Head* h = head("Player_Disk", 4, 2);
  // A fixed number of frames is used in place of built(), so nothing is assumed about generating()
  // after the list has run out.
  frames(10);
  EXPECT_EQ(children(h->gameObject()).size(), 3u) << "the face and the two disks it had templates for";
  EXPECT_FALSE(log.texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace tw::test
