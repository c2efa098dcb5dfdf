#include <gtest/gtest.h>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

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

struct BadScene {
    const char* scene;
    std::vector<std::string> fragments;  // all must appear in the one error line
};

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
    EXPECT_EQ(h->target.get(), engine->find("A/B"));
}

TEST_P(SceneFileTest, EachFaultGivesOneClearErrorAndTheRunningSceneStays) {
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
    EXPECT_EQ(engine->roots().size(), 1u);
}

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
                 {"PositionOutOfRange.json: A: Transform: position: [1]: value -1e+300 is out of range"}}),
    [](const auto& p) { return std::string(p.param.scene); });

TEST_F(SceneFileTest, UnknownBuildIndexAndName) {
    ASSERT_EQ(engine->loadSceneNow("Good"), std::nullopt);
    EXPECT_NE(engine->loadSceneNow(99)->find("no scene with build index 99"), std::string::npos);
    EXPECT_NE(engine->loadSceneNow("Elsewhere")->find("no scene named \"Elsewhere\""), std::string::npos);
    EXPECT_EQ(engine->activeSceneName(), "Good");
}

}  // namespace
}  // namespace rb::test
