/*
 * Checks how scene and prefab files are read into objects, and above all how they are refused. A
 * registered component with several kinds of field gives the reader something to resolve; broken
 * scenes from the fixture directory must each yield a one-line error while the scene already
 * running stays untouched. Further tests generate extremely nested text and long prefab chains,
 * which must end in an error instead of exhausting the stack.
 */
#include <gtest/gtest.h>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/store/TempDir.h"
#include "support/EngineFixture.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

// Walk is 0 and Run is 1 by position. The expected error texts quote these numbers, so reordering
// the values breaks them.
enum class Mode { Walk, Run };
std::string_view enumName(Mode m) {
    switch (m) {
        case Mode::Walk:
            return "Walk";
        case Mode::Run:
            return "Run";
    }
    return "";
}

// Offers the reader an object reference, a component reference, a float, an integer and an enum.
// The registered names are the keys used in the scene files and reappear in the error texts. Only
// target is required, so a Holder without it, or with null there, fails to load.
class Holder : public Behaviour {
  public:
    Ref<GameObject> target;
    Ref<Holder> peer;
    float speed = 1.0f;
    int count = 0;
    Mode mode = Mode::Walk;
    static void registerType(TypeRegistry& r) {
        r.add<Holder>("Holder")
            .field("target", &Holder::target, Need::Required)
            .field("peer", &Holder::peer)
            .field("speed", &Holder::speed)
            .field("count", &Holder::count)
            .field("mode", &Holder::mode);
    }
};

// One broken scene file. The scene string is both the name to load and the suffix of the generated
// test's name, so it may hold only letters, digits and underscores.
struct BadScene {
    const char* scene;
    std::vector<std::string> fragments;  // all must appear in the one error line
};

// Shared by the parameterized test and the plain ones. GetParam() has a value only in the cases
// instantiated from the list below, so a TEST_F must not call it.
class SceneFileTest : public ::testing::TestWithParam<BadScene> {
  protected:
    SceneFileTest() {
        Holder::registerType(types);
        engine = makeEngine(types, fixtureDir() / "bad_scenes");
    }
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneFileTest, GoodSceneResolvesReferences) {
    ASSERT_EQ(engine->loadSceneNow("Good"), std::nullopt);
    auto* h = engine->find("A")->getComponent<Holder>();
    // The reference is given in the file and resolved to the live object, here the child B of A.
    EXPECT_EQ(h->target.get(), engine->find("A/B"));
}

TEST_P(SceneFileTest, EachFaultGivesOneClearErrorAndTheRunningSceneStays) {
    // A good scene has to be running first, otherwise there would be nothing to show that a failed
    // load leaves it alone.
    ASSERT_EQ(engine->loadSceneNow("Good"), std::nullopt);
    const BadScene& c = GetParam();
    const auto error = engine->loadSceneNow(c.scene);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
    for (const auto& f : c.fragments)
        EXPECT_NE(error->find(f), std::string::npos) << *error << "\nlacks: " << f;
    EXPECT_EQ(engine->activeSceneName(), "Good");
    ASSERT_NE(engine->find("A"), nullptr);
    EXPECT_TRUE(engine->find("A")->getComponent<Holder>()->isActiveAndEnabled());
    // Good has a single root, so a count of one shows that the failed scene left no objects
    // behind.
    EXPECT_EQ(engine->roots().size(), 1u);
}

// Most messages read file, object path, component, field, then the fault, as in
// "UnknownField.json: A: Holder: tagret: unknown field". The misspelled keys match the fixture
// files. The numeric cases fail at different stages: 5000000000 exceeds a 32-bit integer, 1e39
// exceeds a float's maximum of about 3.4e38, and 25e999 does not even fit a double, so its message
// names no object.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneFileTest,
    ::testing::Values(
        BadScene{"Malformed", {"Malformed.json", "malformed JSON at line 3"}},
        BadScene{"UnknownType", {"UnknownType.json: A/B: Nope: unknown component type"}},
        BadScene{"UnknownField", {"UnknownField.json: A: Holder: tagret: unknown field"}},
        BadScene{"WrongType",
                 {"WrongType.json: A: Holder: speed: wrong value type: expected a number, found a string"}},
        BadScene{"MissingRequired", {"MissingRequired.json: A: Holder: target: missing required reference"}},
        BadScene{"NullRequired", {"NullRequired.json: A: Holder: target: missing required reference"}},
        BadScene{"MissingObject",
                 {"MissingObject.json: A: Holder: target: reference to a missing object \"A/Nowhere\""}},
        BadScene{"WrongComponent",
                 {"WrongComponent.json: A: Holder: peer:", "no component of the referenced type"}},
        BadScene{"MissingPrefab", {"MissingPrefab.json: A: prefab:", "nothing.json: cannot open"}},
        BadScene{"Absent", {"Absent.json: cannot open"}},
        BadScene{"OverrideMissingObject",
                 {"OverrideMissingObject.json: P/Nowhere: overrides: no such object in the prefab"}},
        BadScene{"OverrideMissingField", {"OverrideMissingField.json: P/Inner: Holder: sped: unknown field"}},
        BadScene{"Unnamed", {"Unnamed.json: A/?: name: every object needs a name"}},
        BadScene{"PrefabContainsItself",
                 {"loop.json: Loop/Again: prefab:", "prefab \"loop\" contains itself"}},
        BadScene{
            "UnknownEnumName",
            {"UnknownEnumName.json: A: Holder: mode: unknown value \"Fly\": expected Walk (0), Run (1)"}},
        BadScene{
            "EnumOutOfRange",
            {"EnumOutOfRange.json: A: Holder: mode: value 9 is out of range: expected Walk (0), Run (1)"}},
        BadScene{"NegativeEnum", {"NegativeEnum.json: A: Holder: mode: value -1 is out of range"}},
        BadScene{
            "IntOutOfRange",
            {"IntOutOfRange.json: A: Holder: count: value 5000000000 is out of range: expected an integer of "
             "32 bits"}},
        BadScene{"FloatOutOfRange", {"FloatOutOfRange.json: A: Holder: speed: value 1e+39 is out of range"}},
        BadScene{"PositionOutOfRange",
                 {"PositionOutOfRange.json: A: Transform: position: [1]: value -1e+300 is out of range"}},
        BadScene{"BeyondDouble", {"BeyondDouble.json: a number is out of range", "25e999"}},
        BadScene{"PrefabPath",
                 {"PrefabPath.json: A: prefab: prefab name \"/etc/hostname\" is not an asset name"}},
        BadScene{"PrefabUp",
                 {"PrefabUp.json: A: prefab: prefab name \"../scenes/Good\" is not an asset name"}}),
    [](const auto& p) { return std::string(p.param.scene); });

// Nesting that would overflow the stack of the reader or of the scene's walks is refused up front.
TEST_F(SceneFileTest, DeepNestingIsRefusedWithAClearError) {
    // Each round opens an object and an array, so 3000 rounds nest about 6000 levels, far beyond
    // 256. Every bracket is closed again, which leaves the depth as the only fault.
    std::string children = R"({"name": "Deep", "objects": [)";
    for (int i = 0; i < 3000; ++i) children += R"({"name": "C", "children": [)";
    for (int i = 0; i < 3000; ++i) children += "]}";
    children += "]}";
    SceneLibrary::Built built = engine->scenes().buildSceneFromText("deep.json", children);
    EXPECT_TRUE(built.roots.empty());
    EXPECT_NE(built.error.find("deep.json: arrays and objects nested deeper than 256 levels"),
              std::string::npos)
        << built.error;

    // Just past the object limit, within the JSON limit: the error names the object where it stopped.
    std::string objects = R"({"name": "Deep", "objects": [)";
    // 65 rounds make about 130 JSON levels, well under 256, so the object limit of 64 is the one
    // that is hit.
    for (int i = 0; i < 65; ++i) objects += R"({"name": "C", "children": [)";
    for (int i = 0; i < 65; ++i) objects += "]}";
    objects += "]}";
    built = engine->scenes().buildSceneFromText("deep.json", objects);
    EXPECT_TRUE(built.roots.empty());
    std::string path = "C";
    // The finished path holds 65 names: reading stops at the children of the 65th object, even
    // though that list is empty.
    for (int i = 1; i < 65; ++i) path += "/C";
    EXPECT_NE(built.error.find("deep.json: " + path + ": children: objects nested deeper than 64 levels"),
              std::string::npos)
        << built.error;

    // The brackets stand where speed expects a number. The depth must be reported before the wrong
    // type matters, and without recursing through 100,000 arrays.
    const std::string arrays =
        R"({"name": "Deep", "objects": [{"name": "A", "components": [{"type": "Holder", )"
        R"("target": "A", "speed": )" +
        std::string(100000, '[') + std::string(100000, ']') + "}]}]}";
    built = engine->scenes().buildSceneFromText("deep.json", arrays);
    EXPECT_NE(built.error.find("nested deeper than"), std::string::npos) << built.error.substr(0, 200);
}

// Prefab files that place the next file, each nesting 60 objects: the chain is what limits the depth of
// the tree, refused past its files with a clear error (3,000 files overflowed the stack).
TEST(PrefabChainTest, ChainsOfPrefabFilesStopAtTheirLimit) {
    TempDir dir;
    std::filesystem::create_directories(dir / "prefabs");
    constexpr int kFiles = 3000;
    // File i holds a root, 60 nested objects and, innermost, a placement of file i + 1. The last
    // file places nothing, which ends the chain. Sixty stays below the limit of 64 nested objects,
    // so no single file is refused for its own depth.
    for (int i = 0; i < kFiles; ++i) {
        std::string text = R"({"name": "P", "children": [)";
        for (int d = 0; d < 60; ++d) text += R"({"name": "C", "children": [)";
        if (i + 1 < kFiles) text += R"({"name": "Next", "prefab": "p)" + std::to_string(i + 1) + "\"}";
        for (int d = 0; d < 60; ++d) text += "]}";
        writeBytes(dir / "prefabs" / ("p" + std::to_string(i) + ".json"), text + "]}");
    }
    TypeRegistry types;
    auto engine = makeEngine(types, dir.path());
    // Taken from the constant, so the expected text follows when the limit changes.
    const std::string limit = std::to_string(SceneLibrary::kMaxPrefabChain);
    // The deepest chain allowed loads: from the file that many files before the end.
    const int first = kFiles - static_cast<int>(SceneLibrary::kMaxPrefabChain);
    // Starting at kFiles minus the limit leaves exactly as many files as the limit allows, the
    // last one being p2999.
    SceneLibrary::Built built = engine->scenes().buildSceneFromText(
        "short.json",
        R"({"name": "S", "objects": [{"name": "A", "prefab": "p)" + std::to_string(first) + "\"}]}");
    EXPECT_EQ(built.error, "");
    EXPECT_EQ(built.roots.size(), 1u);

    // From p0 the chain is 3000 files long. Counting starts at zero, so the file whose number
    // equals the limit is the first one too many, and the error names it.
    built = engine->scenes().buildSceneFromText(
        "long.json", R"({"name": "L", "objects": [{"name": "A", "prefab": "p0"}]})");
    EXPECT_TRUE(built.roots.empty());
    EXPECT_NE(built.error.find("prefabs placed in prefabs more than " + limit + " files deep (at \"p" +
                               limit + "\")"),
              std::string::npos)
        << built.error.substr(0, 300);
}

TEST_F(SceneFileTest, UnknownBuildIndexAndName) {
    ASSERT_EQ(engine->loadSceneNow("Good"), std::nullopt);
    // Scenes can be asked for by build index or by name; both ways report what was not found and
    // keep Good running.
    EXPECT_NE(engine->loadSceneNow(99)->find("no scene with build index 99"), std::string::npos);
    EXPECT_NE(engine->loadSceneNow("Elsewhere")->find("no scene named \"Elsewhere\""), std::string::npos);
    EXPECT_EQ(engine->activeSceneName(), "Good");
}

}  // namespace
}  // namespace rb::test
