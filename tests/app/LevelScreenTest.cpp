// The level screen as a player reads it: labels that stand out from every sky, and disk figures
// large enough to make out on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Contrast.hpp"
#include "tests/support/DumpJson.hpp"
#include "tests/support/RunApp.hpp"
#include "tests/support/ShippedCourses.hpp"

namespace tw::test {
namespace {

using nlohmann::json;

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

// A content colour: "#RRGGBB", "#RRGGBBAA" or [r, g, b, a].
Rgba colourOf(const json& v) {
  if (v.is_array()) return {v[0], v[1], v[2], v.size() > 3 ? static_cast<float>(v[3]) : 1.0f};
  const std::string s = v;
  const auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
  return {byte(1), byte(3), byte(5), s.size() >= 9 ? byte(7) : 1.0f};
}

float contrast(const Rgba& a, const Rgba& b) {
  return contrastRatio(relativeLuminance(a.r, a.g, a.b), relativeLuminance(b.r, b.g, b.b));
}
Rgba over(const Rgba& top, const Rgba& under) {
  const auto mix = [&](float t, float u) { return t * top.a + u * (1.0f - top.a); };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1.0f};
}

const json* componentOf(const json& object, const std::string& type) {
  if (object.contains("components"))
    for (const auto& c : object["components"])
      if (c["type"] == type) return &c;
  return nullptr;
}

json levelScene() {
  return json::parse(readFile(std::filesystem::path(TW_ASSETS_DIR) / "scenes" / "levels.json"), nullptr, true, true);
}

bool stretched(const json& object) {
  const json* rt = componentOf(object, "RectTransform");
  return rt && rt->value("anchorMin", json::array({0.5, 0.5})) == json::array({0, 0}) &&
         rt->value("anchorMax", json::array({0.5, 0.5})) == json::array({1, 1});
}

// Texts of the level screen drawn straight over the sky, with their object paths: not inside a
// panel that covers its parent, nor the label of a button or card (a text filling a parent that
// has an image).
void textsOverTheSky(const json& object, const std::string& path, bool onImage,
                     std::vector<std::pair<std::string, const json*>>& out) {
  const bool image = componentOf(object, "Image") != nullptr;
  if (image && stretched(object)) return;
  if (componentOf(object, "Text") && !(onImage && stretched(object))) out.emplace_back(path, &object);
  if (object.contains("children"))
    for (const auto& c : object["children"]) textsOverTheSky(c, path + "/" + std::string(c["name"]), image, out);
}

// The hint, the coins and the ad timer are white on pale pastel skies: each needs an outline
// dark and solid enough to read against every colour the sky takes (the contrast the web's
// accessibility guidelines ask of ordinary text, 4.5:1), and thick enough to see, 3 canvas units.
TEST(LevelScreen, EveryLabelOverTheSkyStandsOutFromEverySky) {
  const json scene = levelScene();
  std::vector<Rgba> skies;
  std::vector<std::pair<std::string, const json*>> labels;
  for (const auto& o : scene["objects"]) {
    if (const json* sky = componentOf(o, "GradientSkyCommon"))
      for (const char* table : {"centerColors", "highlightColors"})
        for (const auto& c : (*sky)[table]) skies.push_back(colourOf(c));
    if (o["name"] == "Canvas")
      for (const auto& c : o["children"]) textsOverTheSky(c, "Canvas/" + std::string(c["name"]), false, labels);
  }
  ASSERT_EQ(skies.size(), 10u);
  std::vector<std::string> names;
  for (const auto& [path, object] : labels) {
    names.push_back(path.substr(path.rfind('/') + 1));
    const Rgba text = colourOf((*componentOf(*object, "Text"))["color"]);
    const json* outline = componentOf(*object, "Outline");
    ASSERT_NE(outline, nullptr) << path << " has no outline";
    const Rgba edge = colourOf((*outline)["effectColor"]);
    for (const Rgba& sky : skies)
      EXPECT_GE(contrast(text, over(edge, sky)), 4.5f)
          << path << " on the sky (" << sky.r << ", " << sky.g << ", " << sky.b << ")";
    for (const auto& d : (*outline)["effectDistance"]) EXPECT_GE(std::fabs(static_cast<float>(d)), 3.0f) << path;
  }
  for (const char* expected : {"Instruction", "Coins", "Score", "AdTimerText", "StartIndex", "CompleteIndex"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << " is not over the sky";
}

// ---------------------------------------------------------------- disk figures

struct Quat {
  float x, y, z, w;
};
struct Vec {
  float x, y, z;
};
Vec rotate(const Quat& q, const Vec& v) {
  // v' = v + 2w (u x v) + 2 u x (u x v), u the quaternion's vector part
  const Vec u{q.x, q.y, q.z};
  const auto cross = [](const Vec& a, const Vec& b) {
    return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  const Vec t = cross(u, v);
  const Vec t2{2 * t.x, 2 * t.y, 2 * t.z};
  const Vec c = cross(u, t2);
  return {v.x + q.w * t2.x + c.x, v.y + q.w * t2.y + c.y, v.z + q.w * t2.z + c.z};
}

void piecePositions(const json& object, std::vector<Vec>& out) {
  for (const auto& c : object.value("children", json::array())) {
    out.push_back({c["position"][0], c["position"][1], c["position"][2]});
    piecePositions(c, out);
  }
}

bool holdsDiskFigure(const std::string& course) {
  return readFile(std::filesystem::path(TW_ASSETS_DIR) / "courses" / (course + ".json"))
             .find("templates/figures/disk_figure") != std::string::npos;
}

// On a 720x1280 phone, from where the figure starts to where it ends its walk: the centres of its
// lowest and highest disks, as the main camera projects them, lie 60 pixels apart or more.
TEST(LevelScreen, EveryDiskFigureOfTheListStandsSixtyPixelsTallOnAPhone) {
  constexpr int kHeight = 1280;
  float fieldOfView = 0;
  const json scene = levelScene();
  for (const auto& o : scene["objects"])
    if (const json* cam = componentOf(o, "Camera")) fieldOfView = (*cam)["fieldOfView"];
  ASSERT_GT(fieldOfView, 0.0f);
  const float focal = (kHeight / 2.0f) / std::tan(fieldOfView * 3.14159265f / 360.0f);
  int figures = 0;
  for (const Course& c : shippedCourses()) {
    if (!holdsDiskFigure(c.name)) continue;
    ++figures;
    TempDir dir;
    ASSERT_EQ(runApp("prefs --data-dir " + dir.str() + " set LEVEL_INDEX int " + std::to_string(c.level)).status, 0);
    json script = json::array();
    for (int t = 1; t <= 6; ++t)
      script.push_back({{"t", t}, {"type", "dump"}, {"file", (dir / ("at" + std::to_string(t) + ".json")).string()}});
    writeFile(dir / "script.json", script.dump());
    const RunResult r = runApp("--scene levels --headless --resolution 720x1280 --seconds 6.1 --data-dir " + dir.str() +
                               " --script " + (dir / "script.json").string());
    ASSERT_EQ(r.status, 0) << r.output;
    for (int t = 1; t <= 6; ++t) {
      const json doc = json::parse(readFile(dir / ("at" + std::to_string(t) + ".json")));
      const json* cam = findObject(doc["objects"], "Main Camera");
      const json* figure = findObject(doc["objects"], "DiskFigure");
      ASSERT_TRUE(cam && figure) << c.name << " at " << t << " s";
      const Vec eye{(*cam)["position"][0], (*cam)["position"][1], (*cam)["position"][2]};
      const auto& q = (*cam)["rotation"];
      const Quat inverse{-static_cast<float>(q[0]), -static_cast<float>(q[1]), -static_cast<float>(q[2]), q[3]};
      std::vector<Vec> pieces;
      piecePositions(*figure, pieces);
      ASSERT_GT(pieces.size(), 20u) << c.name;
      float low = 1e9f, high = -1e9f;
      for (const Vec& p : pieces) {
        const Vec v = rotate(inverse, {p.x - eye.x, p.y - eye.y, p.z - eye.z});
        const float y = focal * v.y / v.z;
        low = std::min(low, y);
        high = std::max(high, y);
      }
      EXPECT_GE(high - low, 60.0f) << c.name << " at " << t << " s";
    }
  }
  EXPECT_GE(figures, 1);
}

}  // namespace
}  // namespace tw::test
