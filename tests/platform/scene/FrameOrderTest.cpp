/*
 * Steps whole engine frames and compares the order of calls with a written-out list. The probe,
 * the recording renderer, the input hooks and the Recorder components all append to the one
 * journal that Recorder holds, so the place of an entry shows when its phase ran. The fixture sets
 * up the objects and a pressed pointer before the first frame; frame() then clears the journal,
 * steps once and returns what was noted.
 */
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Recorder.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

using Journal = std::vector<std::string>;

void note(const std::string& what) {
    Recorder::journal().push_back(what);
}

// Notes every call of the frame it takes part in: lifecycle, physics tick, contact and each kind of wait.
class PhaseProbe : public Behaviour {
  public:
    bool loadInFirstUpdate = false;
    Ref<GameObject> destroyInFirstUpdate;

  protected:
    void onEnable() override {
        // This entry lands in the journal during setup and is cleared by frame(), so the expected
        // lists do not contain it.
        note("Probe.enable");
        startRoutine(waitFrame());
        startRoutine(waitSeconds());
        startRoutine(waitEndOfFrame());
    }
    void start() override { note("Probe.start"); }
    void fixedUpdate() override {
        // Notes the first tick only, so later ticks add nothing to the journal.
        if (!fixed_) note("Probe.fixed");
        fixed_ = true;
    }
    void onTriggerEnter(Collider&) override { note("Probe.contact"); }
    std::span<const std::string_view> triggerTags() const override { return kAnyTags; }
    void update() override {
        // Both requests below are made once, in the first frame tick. Neither acts on the spot:
        // Doomed still gets its own update after this one, and the scene changes only after
        // drawing.
        if (updated_) return;
        updated_ = true;
        note("Probe.update");
        if (destroyInFirstUpdate) engine().destroy(*destroyInFirstUpdate);
        if (loadInFirstUpdate) engine().loadScene("Other");
    }
    void onDisable() override { note("Probe.disable"); }
    void onDestroy() override { note("Probe.destroy"); }

  private:
    Routine waitFrame() {
        co_await WaitForFrame{};
        note("Probe.next-frame");
    }
    Routine waitSeconds() {
        // Shorter than the 0.02 s frame, so this wait runs out within the first frame.
        co_await WaitForSeconds{0.001f};
        note("Probe.seconds");
    }
    Routine waitEndOfFrame() {
        co_await WaitForEndOfFrame{};
        note("Probe.end-of-frame");
    }
    bool fixed_ = false;
    bool updated_ = false;
};

// Draws nothing: it notes when it is asked to draw or prepare and remembers the size it was given.
// The other overrides return fixed values or do nothing.
class RecordingRenderer : public Renderer {
  public:
    glm::ivec2 lastSize{0};
    bool init(GlContext&, std::string&) override { return true; }
    void draw(const RenderFrame&, int widthPx, int heightPx) override {
        lastSize = {widthPx, heightPx};
        note("render");
    }
    void prepare(const RenderFrame&, int, int) override { note("prepare"); }
    FrameStats lastFrameStats() const override { return {}; }
    void setSurfaceSize(glm::ivec2) override {}
    RgbaImage readPixels() const override { return {}; }
    glm::ivec2 pictureSize() const override { return {0, 0}; }
    bool readRows(int, int, std::uint8_t*) const override { return false; }
    void finish() override {}
};

// One frame of 0.02 s (exactly one physics tick) over: a probe whose volume overlaps another, a UI area
// pressed before the frame, an object the probe destroys, an input hook and a recording renderer.
class FrameOrderTest : public ::testing::Test {
  protected:
    // The component types are registered before the engine is made from them. The probe is created
    // before Doomed, which is why its entries come first in each phase the two share.
    FrameOrderTest() : types(uiTestTypes()) {
        Recorder::registerType(types);
        registerPhysicsTypes(types);
        types.add<PhaseProbe>("PhaseProbe");
        engine = makeEngine(types, fixtureDir() / "lifecycle");
        engine->setRenderer(&renderer);
        engine->addPhaseHook(Engine::Phase::Input, [](Engine&) { note("input"); });

        ShapeDesc box;
        // Probe and Wall both get this unit box and neither is moved, so they overlap from the
        // start and the first physics tick reports the contact.
        box.size = glm::vec3(1.0f);
        GameObject& probe = engine->createObject("Probe");
        probe.addComponent<Collider>(box);
        probe_ = &probe.addComponent<PhaseProbe>();
        engine->createObject("Wall").addComponent<Collider>(box);
        UiTree ui{*engine};
        GameObject& canvas = ui.canvas("Canvas");
        ui.area(canvas, "Button", {0, 0}, {100, 100}).addComponent<DownRecorder>().journal =
            &Recorder::journal();
        GameObject& doomed = engine->createObject("Doomed");
        doomed.addComponent<Recorder>().label = "Doomed";
        probe_->destroyInFirstUpdate = &doomed;
        // The press falls inside the 100 x 100 button. It is held until the frame's UI dispatch,
        // so Button.down is noted during the step and survives the clearing in frame().
        engine->pointer().pointerEvent(50, 50, true);
    }
    // This body runs before any member is destroyed, so the engine has let go of the renderer by
    // the time it is torn down.
    ~FrameOrderTest() override { engine->setRenderer(nullptr); }
    Journal frame() {
        Recorder::journal().clear();
        engine->step(0.02f);
        return Recorder::journal();
    }
    // Members are destroyed in reverse order: the engine goes first, then the renderer and the
    // types it was using.
    TypeRegistry types;
    RecordingRenderer renderer;
    std::unique_ptr<Engine> engine;
    PhaseProbe* probe_ = nullptr;
};

TEST_F(FrameOrderTest, OneFrameRunsEveryPhaseInTheDocumentedOrder) {
    EXPECT_EQ(frame(), (Journal{"input", "Probe.start", "Doomed.start",          // first-frame calls
                                "Probe.fixed", "Doomed.fixed", "Probe.contact",  // physics tick
                                "Button.down",                                   // UI dispatch
                                "Probe.update", "Doomed.update",                 // frame ticks
                                "Probe.next-frame", "Probe.seconds",             // timed sequences
                                "render", "Probe.end-of-frame",                  // drawn, then end of frame
                                "Doomed.disable", "Doomed.destroy"}));           // deferred destruction
    EXPECT_EQ(renderer.lastSize, engine->screenSize());
    EXPECT_EQ(engine->find("Doomed"), nullptr);
}

TEST_F(FrameOrderTest, ASceneLoadedAfterAFrameIsFirstDrawnAfterItsFirstFrameCalls) {
    probe_->loadInFirstUpdate = true;
    const Journal loadFrame = frame();
    // After the frame is drawn and its destroys are done, the old scene goes and the new one is created.
    // The renderer readies the new scene's picture then, within the frame that loaded it.
    const Journal tail(loadFrame.end() - 9, loadFrame.end());
    // The new scene's objects are created and enabled here, but C.start is still missing: prepare
    // is the last call, and nothing of the new scene is drawn yet.
    EXPECT_EQ(tail, (Journal{"render", "Probe.end-of-frame", "Doomed.disable", "Doomed.destroy",
                             "Probe.disable", "Probe.destroy", "C.awake", "C.enable", "prepare"}));
    EXPECT_EQ(engine->activeSceneName(), "Other");
    // C.start comes before render, so the first picture shows the scene after its first-frame
    // calls. The input hook belongs to the engine and outlives the scene change.
    EXPECT_EQ(frame(), (Journal{"input", "C.start", "C.fixed", "C.update", "render"}));
}

TEST_F(FrameOrderTest, RemovedHooksStopRunningAndHooksMayRemoveThemselves) {
    Engine::HookId self = 0;
    // The id is known only once addPhaseHook returns, so the hook captures the variable by
    // reference and reads it when it runs.
    self = engine->addPhaseHook(Engine::Phase::Input, [&self](Engine& e) {
        note("once");
        e.removePhaseHook(self);
    });
    const Engine::HookId other = engine->addPhaseHook(Engine::Phase::Input, [](Engine&) { note("other"); });
    Journal first = frame();
    // A hook that removes itself in the middle of the walk must not make the walk skip the next
    // one: "other" still runs in the same frame.
    EXPECT_EQ(Journal(first.begin(), first.begin() + 3), (Journal{"input", "once", "other"}));
    engine->removePhaseHook(other);
    engine->setRenderer(nullptr);  // headless: nothing is drawn
    const Journal second = frame();
    // The fixture's own hook was not removed and keeps running.
    EXPECT_EQ(second.front(), "input");
    EXPECT_EQ(std::count(second.begin(), second.end(), "once"), 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), "other"), 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), "render"), 0);
}

}  // namespace
}  // namespace rb::test
