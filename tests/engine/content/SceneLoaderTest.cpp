// Content files: what a good file builds, and the one clear message a bad one gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "engine/content/AssetJson.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/SceneLoader.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {
// The values run 0 to 3, so GlossAndSatin is 3, the same as Gloss (1) or-ed with Satin (2), yet it
// is a name of its own. A scene may give 3; 4 is refused.
enum class Finish { Matte, Gloss, Satin, GlossAndSatin };
enum class Fill { Plain = 0, Striped = 3 };  // a gap: 1 and 2 stand for nothing
}  // namespace

// An explicit specialisation has to stand in a namespace that encloses its template, so the
// unnamed namespace is closed for these two and opened again below.
template <>
struct EnumNames<Finish> {
  // Not a set of bits: a value has to match one entry of the table, and combining names is not on
  // offer.
  static constexpr bool flags = false;
  static constexpr EnumName<Finish> table[] = {{"Matte", Finish::Matte},
                                               {"Gloss", Finish::Gloss},
                                               {"Satin", Finish::Satin},
                                               {"GlossAndSatin", Finish::GlossAndSatin}};
};
template <>
struct EnumNames<Fill> {
  static constexpr bool flags = false;
  // The refusal message lists the names in table order ("one of Plain, Striped"), so reordering
  // the entries changes the text the bad cases look for. The number 1 lies between the two values
  // but matches no entry.
  static constexpr EnumName<Fill> table[] = {{"Plain", Fill::Plain}, {"Striped", Fill::Striped}};
};

namespace {

// Components and an asset type of the test's own, with a field of each kind a scene sets.
struct Label : Component {
  // These defaults are what a scene leaves in place when it does not name a field.
  std::string text;
  int size = 0;
  Finish finish = Finish::Matte;
  Fill fill = Fill::Plain;
};

// A level the component keeps in 0..1: set through its setter.
struct Gauge : Component {
  [[nodiscard]] float level() const { return level_; }
  // A finite value out of range is pulled in, not refused: 7 is stored as 1. A number too large
  // for a float is turned away by the loader with "a finite number" instead.
  void setLevel(float v) { level_ = std::clamp(v, 0.0f, 1.0f); }

 private:
  float level_ = 0.0f;
};

// A shared asset: "paints/NAME.json", {"color": [r, g, b, a]}.
struct Paint : Object {
  Color color;
};

struct Shape : Component {
  // Refers to the asset, not a copy of it, so a change of colour made through one holder is seen
  // by the others.
  Ref<Paint> paint;
};

struct Wiring : Component {
  int count = 0;
  // A scene gives this as an object path such as "Hud/Score"; what is stored is the Label
  // component on that object. An object without a Label is an error.
  Ref<Label> label;
  Ref<GameObject> course;  // a template
  Ref<Paint> paint;
  // Each entry may be a hex string or an array of numbers, and both forms may be mixed in one
  // list.
  std::vector<Color> colours;
  int order = 0;
  // Shared by all Wiring components and kept from test to test in one process, so a test that
  // reads order has to set it back to 0 first.
  static inline int awakeSeen = 0;
  // Counts before storing, so the first component woken gets 1, and 0 means Awake has not run.
  void Awake() override { order = ++awakeSeen; }
};

// A type that costs with its number, as rigid bodies do.
struct Body : Component {};

// SetUp calls this before each test while the registry is one instance for the process, so the
// same names are added again and again; registration has to bear that.
void registerTestTypes() {
  auto& r = ComponentRegistry::instance();
  // The limit tests build their files around this 3 and quote it in their message; change them
  // together.
  r.add<Body>("TestBody").atMostPerFile(3);
  // The names given here are the keys a scene file writes, and they appear in errors as
  // TYPE.FIELD, for example TestLabel.size.
  r.add<Label>("TestLabel")
      .field("text", &Label::text)
      .field("size", &Label::size)
      .field("finish", &Label::finish)
      .field("fill", &Label::fill);
  // level_ is private, so the value goes through the getter and setter, and the clamp applies to
  // loaded values too.
  r.add<Gauge>("TestGauge").property("level", &Gauge::level, &Gauge::setLevel);
  r.add<Shape>("TestShape").field("paint", &Shape::paint);
  // The unknown-field message lists fields in the order they are registered here: count, label,
  // course, paint, colours. A bad case expects that exact order.
  r.add<Wiring>("TestWiring")
      .field("count", &Wiring::count)
      .field("label", &Wiring::label)
      .field("course", &Wiring::course)
      .field("paint", &Wiring::paint)
      .field("colours", &Wiring::colours);
  // The extension belongs to the loader, so scenes write "paints/red" and the store finds
  // paints/red.json.
  AssetStore::registerLoader(typeid(Paint), {".json"}, [](const std::filesystem::path& file, AssetStore&) {
    auto p = std::make_unique<Paint>();
    p->color = assetField<Color>(readJsonAsset(file), "color", Color::white(), file);
    // The loader hands back the base pointer, so the Paint pointer is converted by name here; that
    // also makes Object the lambda's deduced return type.
    return std::unique_ptr<Object>(std::move(p));
  });
}

// Gives each test a fresh folder and world. Member order matters: root is read from tmp_, so tmp_
// has to be declared first, and members are destroyed in reverse, so the world goes before the
// folder's owner.
class SceneLoaderTest : public ::testing::Test {
 protected:
  test::TempDir tmp_{"tw-content-"};
  std::filesystem::path root = tmp_.path();
  World world;

  void SetUp() override {
    registerTestTypes();
    // An output stream does not create folders, so both have to exist before the first write into
    // them.
    std::filesystem::create_directories(root / "templates");
    std::filesystem::create_directories(root / "paints");
    write("paints/red.json", R"({"color": [1, 0, 0, 1]})");
    // The leading comment line is deliberate: content files may hold comments although plain JSON
    // has none. The inactive child lets a test see that copies keep the template's own state.
    write("templates/ball.json", R"(// a template
      {"object": {"name": "Ball", "tag": "BALL", "components": [{"type": "TestShape", "paint": "paints/red"}],
       "children": [{"name": "Look", "active": false}]}})");
    // Asset paths in scenes are resolved from root, the same folder that holds the scene file.
    world.addModule<AssetStore>(world, root);
  }

  // The temporary stream is closed at the end of the statement, so the text is on disk before a
  // loader opens it. A failed open is silent and shows only as a later load error.
  void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  // Overwrites the same scene.json on each call, so a returned path stands for the latest text
  // only. Load it before calling this again.
  std::filesystem::path file(const std::string& text) {
    write("scene.json", text);
    return root / "scene.json";
  }
};

TEST_F(SceneLoaderTest, AGoodFileBuildsObjectsFieldsReferencesAndTemplateCopies) {
  const auto roots = loadSceneFile(world, file(R"({"objects": [
    {"name": "Hud", "children": [{"name": "Score", "components": [{"type": "TestLabel", "text": "7", "size": 30}]}]},
    {"name": "Hub", "layer": 3, "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "TestWiring", "count": 4, "label": "Hud/Score", "course": {"template": "templates/ball"},
                     "paint": "paints/red", "colours": ["#FF000080", [0, 1, 0]]}]},
    {"use": "templates/ball", "name": "Ball A", "transform": {"position": [5, 0, 0]}},
    {"use": "templates/ball", "name": "Ball B", "active": false}
  ]})"));
  // Roots come back in file order and without their children: Score is reached through Hud, not
  // through this list.
  ASSERT_EQ(roots.size(), 4u);
  auto* w = roots[1]->GetComponent<Wiring>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->count, 4);
  // The path leads to the Score object, and the reference holds the Label found on it.
  EXPECT_EQ(w->label.get(), roots[0]->transform()->GetChild(0)->gameObject()->GetComponent<Label>());
  EXPECT_EQ(w->label->text, "7");
  EXPECT_EQ(w->label->size, 30);
  EXPECT_EQ(roots[1]->layer(), 3);
  // Rotations are in degrees: 90 about y turns forward onto the x axis, so its x is sin 90 = 1,
  // within rounding.
  EXPECT_NEAR(roots[1]->transform()->forward().x, 1.0f, 1e-5f);
  ASSERT_TRUE(w->course);
  // A template reference points to the template itself; no copy is put into the world for it,
  // which the count of four roots also shows.
  EXPECT_TRUE(w->course->isTemplate());
  ASSERT_EQ(w->colours.size(), 2u);
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(w->colours[0].a, 128.0f / 255.0f, 1e-6f);
  // An array of three numbers leaves alpha at 1.
  EXPECT_EQ(w->colours[1], Color(0, 1, 0, 1));

  // Template copies take the file's name, keep the template's tag and children, share its asset.
  EXPECT_EQ(roots[2]->name(), "Ball A");
  EXPECT_EQ(roots[2]->tag(), "BALL");
  EXPECT_EQ(roots[2]->transform()->position(), Vector3(5, 0, 0));
  EXPECT_FALSE(roots[2]->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(roots[3]->activeSelf());
  auto* ra = roots[2]->GetComponent<Shape>();
  EXPECT_EQ(ra->paint.get(), w->paint.get());
  EXPECT_EQ(ra->paint->color, Color(1, 0, 0, 1));
  w->paint->color = Color::blue();  // one shared asset
  EXPECT_EQ(ra->paint->color, Color::blue());
}

// Inside a "use" entry, components are matched to the template's by type and children by name. A
// match is changed field by field; anything without a match is added.
TEST_F(SceneLoaderTest, ATemplateCopyDescribedAgainTakesTheFilesFieldsOnTheTemplatesParts) {
  write("templates/panel.json", R"({"object": {"name": "Panel",
      "components": [{"type": "TestLabel", "text": "template", "size": 10}],
      "children": [{"name": "Look", "components": [{"type": "TestLabel", "text": "look", "size": 1}]},
                   {"name": "Other"}]}})");
  const auto roots = loadSceneFile(world, file(R"({"objects": [
    {"use": "templates/panel", "name": "Panel",
     "components": [{"type": "TestLabel", "text": "mine"}, {"type": "TestShape", "paint": "paints/red"}],
     "children": [{"name": "Look", "active": false, "components": [{"type": "TestLabel", "size": 5}]},
                  {"name": "Extra"}]},
    {"name": "Hub", "components": [{"type": "TestWiring", "label": "Panel/Look"}, {"type": "TestLabel"},
                                   {"type": "TestLabel"}]}
  ]})"));
  GameObject& panel = *roots[0];
  ASSERT_EQ(panel.GetComponents<Label>().size(), 1u);  // set, not added
  EXPECT_EQ(panel.GetComponent<Label>()->text, "mine");
  EXPECT_EQ(panel.GetComponent<Label>()->size, 10);  // what the file leaves alone stays the template's
  EXPECT_TRUE(panel.GetComponent<Shape>());          // a new type is added
  // Look and Other come from the template, and Extra is added after them. The file's Look is
  // merged into the template's, otherwise there would be four.
  ASSERT_EQ(panel.transform()->childCount(), 3);
  GameObject& look = *panel.transform()->GetChild(0)->gameObject();
  EXPECT_EQ(look.name(), "Look");
  EXPECT_FALSE(look.activeSelf());
  ASSERT_EQ(look.GetComponents<Label>().size(), 1u);
  EXPECT_EQ(look.GetComponent<Label>()->text, "look");
  EXPECT_EQ(look.GetComponent<Label>()->size, 5);
  EXPECT_EQ(panel.transform()->GetChild(2)->gameObject()->name(), "Extra");
  // Object paths also reach parts that came from a template, here Look inside the copy.
  EXPECT_EQ(roots[1]->GetComponent<Wiring>()->label.get(), look.GetComponent<Label>());
  EXPECT_EQ(roots[1]->GetComponents<Label>().size(), 2u);  // an object of the file's own keeps both
}

// First points at an object described later in the file, so its reference cannot be resolved while
// First is being built. Resolving has to wait until all objects exist.
TEST_F(SceneLoaderTest, ObjectsComeAliveOnlyOnceEveryReferenceIsInPlace) {
  // Earlier tests may have woken Wiring components and left the counter above 0.
  Wiring::awakeSeen = 0;
  const auto roots = loadSceneFile(world, file(R"({"objects": [
    {"name": "First", "components": [{"type": "TestWiring", "label": "Second/Label"}]},
    {"name": "Second", "children": [{"name": "Label", "components": [{"type": "TestLabel"}]}]}
  ]})"));
  auto* w = roots[0]->GetComponent<Wiring>();
  // 1 means Awake has run exactly once by the time the load returns; a second call would have made
  // it 2.
  EXPECT_EQ(w->order, 1);
  EXPECT_TRUE(w->label);  // resolved before Awake ran
}

// The message is looked for anywhere in the error text, so an entry may hold just the part that
// matters. The pointers own nothing: text built at run time has to outlive the table.
struct BadCase {
  const char* content;
  const char* message;  // the whole reason after the file name
};

// Several numbers are chosen to look valid if they were narrowed carelessly: 4294967296 is 2^32
// and would wrap to 0 in 32 bits, and layer 4294967297 would wrap to 1. 1e39 fits a double but not
// a float, and 1e309 fits neither.
TEST_F(SceneLoaderTest, ABadFileIsRefusedWithFileObjectFieldAndWhatWasExpected) {
  // Children nested deeper than the stack would hold.
  std::string deep = R"({"name": "x"})";
  // Builds from the inside out, so the object named x ends up under 10000 parents.
  for (int i = 0; i < 10000; ++i) deep = R"({"name": "n", "children": [)" + deep + "]}";
  deep = R"({"objects": [)" + deep + "]}";
  // The parse error quotes the bad token, as long as the file.
  const std::string longToken = R"({"objects": ")" + std::string(200000, 't') + "\x01";
  // Columns in parse errors count from 1. The long token follows 13 characters, so 200000 letters
  // end at column 200013 and the control character sits at 200014. The cut-off file has 23
  // characters, so its end is reported at 24.
  const BadCase cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "TestLabel", "size": "big"}]}]})",
       ": object 'A', field 'TestLabel.size': a whole number, not a string"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "TestWiring", "label": "Nowhere"}]}]}]})",
       ": object 'A/B', field 'TestWiring.label': a path to an object of this file; there is no object at 'Nowhere'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestWiring", "label": "A"}]}]})",
       ": object 'A', field 'TestWiring.label': object 'A' to have a "},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestWiring", "paint": "paints/none"}]}]})",
       "field 'TestWiring.paint': an asset that loads"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestWiring", "paint": "../../etc/passwd"}]}]})",
       "an asset path inside the assets folder"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestWiring", "colour": 1}]}]})",
       ": object 'A', field 'TestWiring.colour': a scene field of TestWiring (one of: count, label, course, paint, "
       "colours)"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       ": object 'A', field 'components': a known component type, not 'Nope'"},
      {R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
       ": object 'A', field 'transform.position': a 3-vector [x, y, z], not an array of 2"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestLabel", "finish": "Heavy"}]}]})",
       ": object 'A', field 'TestLabel.finish': one of Matte, Gloss, Satin, GlossAndSatin (or its number), not "
       "'Heavy'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestLabel", "finish": 4}]}]})",
       "field 'TestLabel.finish': one of Matte, Gloss, Satin, GlossAndSatin (or its number), not 4"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestLabel", "finish": 2147483647}]}]})",
       "field 'TestLabel.finish': one of Matte, Gloss"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestLabel", "finish": -1}]}]})",
       "(or its number), not -1"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestLabel", "fill": 1}]}]})",
       "field 'TestLabel.fill': one of Plain, Striped (or its number), not 1"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestLabel", "fill": true}]}]})",
       "field 'TestLabel.fill': one of Plain, Striped (or its number), not a boolean"},
      {R"({"objects": [{"name": "A", "layer": 40}]})", ": object 'A', field 'layer': a layer number 0..31"},
      {R"({"objects": [{"name": "A", "colour": 3}]})", ": object 'A', field 'colour': one of the object keys"},
      {R"({"objects": [{"tag": "X"}]})", ": field 'name': a non-empty \"name\" string"},
      {R"({"objects": [{"use": "templates/missing", "name": "M"}]})",
       ": object 'M', field 'use': a template that loads"},
      {R"({"things": []})", ": a JSON object with \"objects\""},
      {R"({"objects": [ {"name": )", ":1:24: not valid JSON: syntax error"},
      // Numbers past what a field (or even a double) holds are refused by the field that holds them.
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGauge", "level": 1e39}]}]})",
       ": object 'A', field 'TestGauge.level': a finite number"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestGauge", "level": -1e309}]}]})",
       ": object 'A', field 'TestGauge.level': a finite number"},
      {R"({"objects": [{"name": "A", "transform": {"position": [0, 1e309, 0]}}]})",
       ": object 'A', field 'transform.position': a 3-vector [x, y, z] of finite numbers"},
      {R"({"objects": [{"name": "A", "components": [{"type": "TestLabel", "size": 4294967296}]}]})",
       ": object 'A', field 'TestLabel.size': a whole number from"},
      {R"({"objects": [{"name": "A", "layer": 4294967297}]})", ": object 'A', field 'layer': a layer number 0..31"},
      // An unnamed object is named by its parent alone.
      {R"({"objects": [{"name": "G", "children": [{"use": 5}]}]})", ": object 'G', field 'use': a template asset path"},
      {R"({"objects": [{"use": "templates/missing"}]})", ".json: field 'use': a template that loads"},
      {deep.c_str(), "field 'children': objects nested at most"},
      {longToken.c_str(), ":1:200014: not valid JSON: syntax error while parsing value - invalid string: control"},
  };
  // All cases share one world, so anything a refused file left behind would still be there for the
  // next.
  for (const BadCase& c : cases) {
    const auto before = world.rootObjects().size();
    try {
      loadSceneFile(world, file(c.content));
      // Does not stop the test, so the remaining cases still run. An exception of another type is
      // not caught below and would end it.
      ADD_FAILURE() << "accepted: " << c.content;
    } catch (const ContentError& e) {
      const std::string msg = e.what();
      // rfind with position 0 can match only at the start, so this asks that the message begins
      // with the scene file's path.
      EXPECT_EQ(msg.rfind((root / "scene.json").string(), 0), 0u) << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << "got: " << msg << "\nwanted: " << c.message;
    }
    // Checked after each case, since a file can fail at its last object, when earlier ones are
    // already built.
    EXPECT_EQ(world.rootObjects().size(), before) << "left objects behind: " << c.content;
  }
}

// Each count is for one load. The world keeps what the first two cases load, three bodies each,
// and the second still passes, so bodies already in the world do not count.
TEST_F(SceneLoaderTest, AFileMakesAtMostTheLimitOfATypeCountingItsTemplatesCopies) {
  write("templates/pair.json", R"({"object": {"name": "Pair", "components": [{"type": "TestBody"}],
    "children": [{"name": "Other", "components": [{"type": "TestBody"}]}]}})");
  // Four bodies in all: one on Four, two from the pair and one on Last. The limit is passed at
  // Last, which is why the error names 'Four/Last'.
  write("templates/four.json", R"({"object": {"name": "Four", "components": [{"type": "TestBody"}],
    "children": [{"use": "templates/pair"}, {"name": "Last", "components": [{"type": "TestBody"}]}]}})");
  // An unfinished object: each case adds the name and the closing brace. The name comes after the
  // components, yet errors still have to use it.
  const std::string body = R"({"components": [{"type": "TestBody"}], "name": )";
  const std::string refused = "at most 3 TestBody components in one file, copies of templates included";
  // The second case reaches exactly 3, one on A and two in the pair. With A and B before it, the
  // same pair would make 2 + 2 = 4 and is refused. The last case puts the template's own error,
  // with its path, inside the scene's.
  const struct {
    std::string objects;
    std::string error;  // empty: loaded
  } cases[] = {
      {body + R"("A"}, )" + body + R"("B"}, )" + body + R"("C"})", ""},
      {body + R"("A"}, {"use": "templates/pair", "name": "P"})", ""},
      {body + R"("A"}, )" + body + R"("B"}, )" + body + R"("C"}, )" + body + R"("D"})",
       ": object 'D': " + refused + " (4 by this object)"},
      // Refused before the copy is made.
      {body + R"("A"}, )" + body + R"("B"}, {"use": "templates/pair", "name": "P"})",
       ": object 'P': " + refused + " (4 by this object)"},
      {R"({"name": "G", "children": [{"use": "templates/four"}]})",
       ": object 'G', field 'use': a template that loads: " + (root / "templates/four.json").string() +
           ": object 'Four/Last': " + refused + " (4 by this object)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objects);
    const auto before = world.rootObjects().size();
    try {
      loadSceneFile(world, file(R"({"objects": [)" + c.objects + "]}"));
      // Reached only when the load succeeds, so a case that expects an error fails here.
      EXPECT_EQ(c.error, "");
    } catch (const ContentError& e) {
      // Compares the whole text, unlike the table of bad files, so nothing may be added before or
      // after it.
      EXPECT_EQ(e.what(), (root / "scene.json").string() + c.error);
      EXPECT_EQ(world.rootObjects().size(), before);
    }
  }
}

// Enum fields take their names, or the numbers they stand for; a setter sees what the file gives.
TEST_F(SceneLoaderTest, EnumFieldsTakeNamesOrTheirNumbersAndPropertiesGoThroughTheirSetters) {
  const auto roots = loadSceneFile(world, file(R"({"objects": [
    {"name": "Named", "components": [{"type": "TestLabel", "finish": "GlossAndSatin", "fill": "Striped"},
                                     {"type": "TestGauge", "level": 0.25}]},
    {"name": "Numbered", "components": [{"type": "TestLabel", "finish": 3, "fill": 3},
                                        {"type": "TestGauge", "level": 7}]}
  ]})"));
  ASSERT_EQ(roots.size(), 2u);
  // Both objects have to end up equal: 3 is the value of GlossAndSatin and also of Striped,
  // although Striped is only the second name in its table.
  for (GameObject* go : {roots[0], roots[1]}) {
    EXPECT_EQ(go->GetComponent<Label>()->finish, Finish::GlossAndSatin) << go->name();
    EXPECT_EQ(go->GetComponent<Label>()->fill, Fill::Striped) << go->name();
  }
  // 0.25 is exact in binary, so plain equality holds.
  EXPECT_EQ(roots[0]->GetComponent<Gauge>()->level(), 0.25f);
  EXPECT_EQ(roots[1]->GetComponent<Gauge>()->level(), 1.0f);  // kept in range by the setter
}

// A file that cannot be read raises the same type as a malformed one, so a caller needs one
// handler for both.
TEST_F(SceneLoaderTest, AMissingFileIsAContentError) {
  EXPECT_THROW(loadSceneFile(world, root / "none.json"), ContentError);
}

TEST_F(SceneLoaderTest, AnAssetPathStaysInsideTheAssetsFolder) {
  // A file name may begin with two dots. Only a whole ".." segment leads out, so a plain search
  // for two dots would refuse this one wrongly.
  write("paints/..red.json", R"({"color": [1, 0, 0, 1]})");
  const std::string outside = "an asset path inside the assets folder";
  // A ".." segment is refused even where the path would come back inside, as in
  // "paints/../paints/red". Doubled slashes and "." segments are accepted; a leading slash, a
  // backslash and an empty path are not.
  const struct {
    const char* path;
    bool inside;
  } cases[] = {
      {"paints/red", true},
      {"paints//red", true},
      {"paints/..red", true},
      {"paints/./red", true},
      {"..", false},
      {"../paints/red", false},
      {"paints/../paints/red", false},
      {"paints/red/..", false},
      {"/paints/red", false},
      {"paints\\red", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Returns the reason the asset cannot be had, or an empty string when it can.
    const std::string why = assetsOf(world).assetMissing(typeid(Paint), c.path);
    EXPECT_EQ(why.find(outside) == std::string::npos, c.inside) << c.path << ": " << why;
    // Without this, a path refused for some other reason, such as a file not found, would pass the
    // check above.
    if (c.inside) {
      EXPECT_EQ(why, "") << c.path;
    }
  }
}

}  // namespace
}  // namespace tw
