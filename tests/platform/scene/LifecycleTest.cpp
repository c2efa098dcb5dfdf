#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/scene/Recorder.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

using Journal = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
  protected:
    LifecycleTest() {
        Recorder::registerType(types);
        engine = makeEngine(types, fixtureDir() / "lifecycle");
    }
    Journal take() {
        Journal j = Recorder::journal();
        Recorder::journal().clear();
        return j;
    }
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

TEST_F(LifecycleTest, SceneLoadCreatesAndEnablesEveryActiveObjectBeforeAnyFirstFrame) {
    ASSERT_EQ(engine->loadSceneNow("Main"), std::nullopt);
    EXPECT_EQ(take(), (Journal{"A.awake", "A.enable", "A1.awake", "A1.enable", "B.awake", "B.enable",
                               "P.awake", "P.enable", "P2.awake", "P2.enable"}));
    engine->step(0.02f);
    // First-frame calls, then physics ticks, then frame ticks; B copies the template in its first tick,
    // and the copy is created and enabled at once.
    EXPECT_EQ(take(), (Journal{"A.start", "A1.start", "B.start", "P.start", "P2.start", "A.fixed", "A1.fixed",
                               "B.fixed", "P.fixed", "P2.fixed", "A.update", "A1.update", "B.update",
                               "T.awake", "T.enable", "TI.awake", "TI.enable", "P.update", "P2.update"}));
    engine->step(0.02f);
    const Journal second = take();
    EXPECT_EQ(second.front(), "T.start");  // the copy's first frame comes the frame after it was made
    EXPECT_NE(std::find(second.begin(), second.end(), "T.update"), second.end());
}

TEST_F(LifecycleTest, CopiesCarryReferencesIntoTheCopiedTree) {
    ASSERT_EQ(engine->loadSceneNow("Main"), std::nullopt);
    engine->step(0.02f);
    GameObject* copy = nullptr;
    for (const auto& r : engine->roots()) {
        if (r->name() == "Template" && r->activeSelf()) copy = r.get();
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
    auto* rec = copy->getComponent<Recorder>();
    ASSERT_NE(rec, nullptr);
    // The template's reference named its own child: the copy's names the copy's child.
    EXPECT_EQ(rec->peer.get(), copy->findPath("Inner")->getComponent<Recorder>());
    // A reference outside the copied tree stays as it was.
    auto* a = engine->find("A")->getComponent<Recorder>();
    EXPECT_EQ(a->peer.get(), engine->find("B")->getComponent<Recorder>());
    // The placed prefab kept its internal reference and took the override.
    GameObject* placed = engine->find("Placed");
    EXPECT_EQ(placed->getComponent<Recorder>()->peer.get(),
              placed->findPath("Part")->getComponent<Recorder>());
    EXPECT_EQ(placed->findPath("Part")->transform().position(), glm::vec3(5, 1, 0));
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndReactivationEnablesIt) {
    ASSERT_EQ(engine->loadSceneNow("Main"), std::nullopt);
    engine->step(0.02f);
    take();
    GameObject* a = engine->find("A");
    a->setActive(false);
    EXPECT_EQ(take(), (Journal{"A.disable", "A1.disable"}));
    EXPECT_FALSE(a->findPath("A1")->activeInHierarchy());
    EXPECT_TRUE(a->findPath("A1")->activeSelf());
    a->setActive(true);
    EXPECT_EQ(take(), (Journal{"A.enable", "A1.enable"}));
    // An object inactive since the load gets its creation call when first activated.
    engine->find("Off")->setActive(true);
    EXPECT_EQ(take(), (Journal{"Off.awake", "Off.enable"}));
    a->getComponent<Recorder>()->setEnabled(false);
    EXPECT_EQ(take(), (Journal{"A.disable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesReferences) {
    ASSERT_EQ(engine->loadSceneNow("Main"), std::nullopt);
    engine->step(0.02f);
    take();
    Ref<GameObject> a = engine->find("A");
    Ref<Recorder> a1 = a->findPath("A1")->getComponent<Recorder>();
    engine->destroy(*a);
    EXPECT_TRUE(a);  // still there until the frame ends, but known to be going, children included
    EXPECT_TRUE(a->isDestroyPending());
    EXPECT_TRUE(a->findPath("A1")->isDestroyPending());
    EXPECT_FALSE(engine->find("B")->isDestroyPending());
    engine->step(0.02f);
    const Journal j = take();
    EXPECT_FALSE(a);
    EXPECT_FALSE(a1);
    const auto pos = [&](const char* s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(pos("A.disable"), pos("A.destroy"));
    EXPECT_LT(pos("A.destroy"), pos("A1.disable"));
    EXPECT_EQ(engine->find("A"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    ASSERT_EQ(engine->loadSceneNow("Main"), std::nullopt);
    Ref<GameObject> b = engine->find("B");
    engine->destroy(*b, 0.5f);
    engine->setTimeScale(0.5f);
    stepFrames(*engine, 50, 0.02f);  // 0.5 s real = 0.25 s game
    EXPECT_TRUE(b);
    EXPECT_FALSE(b->isDestroyPending());  // a delayed destroy is not due yet
    stepFrames(*engine, 51, 0.02f);
    EXPECT_FALSE(b);
}

TEST_F(LifecycleTest, SceneLoadRequestedInAFrameHappensAfterItAndKeepsSurvivors) {
    ASSERT_EQ(engine->loadSceneNow("Main"), std::nullopt);
    engine->keepOnLoad(*engine->find("B"));
    engine->keepOnLoad(*engine->find("A/A1"));  // not a root: refused with a log line
    EXPECT_TRUE(engine->log().contains("only works for root objects"));
    take();
    engine->loadScene("Other");
    EXPECT_EQ(engine->activeSceneName(), "Main");
    engine->step(0.02f);
    EXPECT_EQ(engine->activeSceneName(), "Other");
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_NE(engine->find("B"), nullptr);
    EXPECT_NE(engine->find("C"), nullptr);
    EXPECT_EQ(engine->find("A"), nullptr);
    const Journal j = take();
    const auto pos = [&](const char* s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(pos("A.destroy"), pos("C.awake"));
    EXPECT_EQ(std::count(j.begin(), j.end(), "B.disable"), 0);
}

TEST_F(LifecycleTest, UnknownScenesAreRefusedAndTheRunningSceneStays) {
    ASSERT_EQ(engine->loadSceneNow("Main"), std::nullopt);
    EXPECT_NE(engine->loadSceneNow(7), std::nullopt);
    EXPECT_NE(engine->loadSceneNow("Nope"), std::nullopt);
    engine->loadScene(9);
    EXPECT_FALSE(engine->hasPendingLoad());
    EXPECT_TRUE(engine->log().contains("no scene with build index 9"));
    EXPECT_EQ(engine->activeSceneName(), "Main");
    EXPECT_NE(engine->find("A"), nullptr);
}

// Notes every frame and physics tick; in its first physics tick it switches `off` off and `on` on.
class Ticker : public Behaviour {
  public:
    explicit Ticker(std::string name) : name_(std::move(name)) {}
    Behaviour* off = nullptr;
    GameObject* on = nullptr;

  protected:
    void start() override { Recorder::journal().push_back(name_ + ".start"); }
    void fixedUpdate() override {
        if (off) std::exchange(off, nullptr)->setEnabled(false);
        if (on) std::exchange(on, nullptr)->setActive(true);
    }
    void update() override { Recorder::journal().push_back(name_); }

  private:
    std::string name_;
};

// The walks of a frame see what changed before them: an object moved in the tree ticks in its new place,
// a behaviour switched off in a physics tick misses the frame tick, one switched on gets its first frame
// and frame tick in the same frame.
TEST_F(LifecycleTest, FrameTicksFollowChangesMadeSinceTheLastWalk) {
    GameObject& x = engine->createObject("X");
    GameObject& y = engine->createObject("Y");
    GameObject& z = engine->createObject("Z");
    GameObject& w = engine->createObject("W");
    w.setActive(false);
    auto& tx = x.addComponent<Ticker>("X");
    auto& ty = y.addComponent<Ticker>("Y");
    z.addComponent<Ticker>("Z");
    w.addComponent<Ticker>("W");
    engine->step(0.02f);
    EXPECT_EQ(take(), (Journal{"X.start", "Y.start", "Z.start", "X", "Y", "Z"}));
    z.setParent(&x);
    engine->step(0.02f);
    EXPECT_EQ(take(), (Journal{"X", "Z", "Y"}));
    ty.setEnabled(true);
    engine->step(0.0f);  // no physics tick: nothing switches
    EXPECT_EQ(take(), (Journal{"X", "Z", "Y"}));
    tx.off = &ty;
    tx.on = &w;
    engine->step(0.02f);
    EXPECT_EQ(take(), (Journal{"X", "Z", "W.start", "W"}));
}

TEST_F(LifecycleTest, FreshEngineResetsClassWideMembers) {
    engine.reset();
    Recorder::journal().push_back("left over");
    engine = makeEngine(types);
    EXPECT_TRUE(Recorder::journal().empty());
}

TEST_F(LifecycleTest, SecondLiveEngineIsRefusedWithAMessageThatSaysWhatToDo) {
#ifdef NDEBUG
    GTEST_SKIP() << "an assertion: checked in debug builds";
#else
    EXPECT_DEATH(makeEngine(types), "one Engine at a time");
#endif
}

}  // namespace
}  // namespace rb::test
