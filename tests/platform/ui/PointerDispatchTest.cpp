#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// At the reference screen size one reference unit is one pixel.
class PointerDispatchTest : public ::testing::Test {
  protected:
    PointerDispatchTest() : types(uiTestTypes()), engine(makeEngine(types)), ui{*engine} {}

    DownRecorder& downOn(GameObject& go) {
        auto& r = go.addComponent<DownRecorder>();
        r.journal = &journal;
        return r;
    }
    ClickRecorder& clickOn(GameObject& go) {
        auto& r = go.addComponent<ClickRecorder>();
        r.journal = &journal;
        return r;
    }
    // Press and release in one frame each.
    void tap(glm::vec2 down, glm::vec2 up) {
        engine->pointer().pointerEvent(down.x, down.y, true);
        engine->step(1.0f / 60.0f);
        engine->pointer().pointerEvent(up.x, up.y, false);
        engine->step(1.0f / 60.0f);
    }
    void tap(glm::vec2 at) { tap(at, at); }
    std::string hitAt(glm::vec2 p) {
        GameObject* go = UiRaycaster::topmost(*engine, p);
        return go ? go->name() : "";
    }

    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    UiTree ui;
    std::vector<std::string> journal;
};

TEST_F(PointerDispatchTest, TopmostRaycastTargetIsHit) {
    GameObject& back = ui.canvas("Back", 0);
    GameObject& front = ui.canvas("Front", 0);  // same order, later in the scene: on top
    ui.area(back, "Wide", {0, 0}, {1080, 1920});
    GameObject& panel = ui.area(back, "Panel", {100, 100}, {400, 400});
    ui.area(panel, "Child", {0, 0}, {100, 100});       // drawn after its parent
    ui.area(back, "Sibling", {300, 300}, {100, 100});  // later sibling over the panel and its child
    ui.area(front, "Cover", {900, 900}, {100, 100});
    GameObject& low = ui.canvas("Low", -1);  // last in the scene, but drawn first
    ui.area(low, "Under", {0, 1800}, {100, 100});

    EXPECT_EQ(hitAt({50, 50}), "Wide");
    EXPECT_EQ(hitAt({150, 150}), "Child");
    EXPECT_EQ(hitAt({250, 250}), "Panel");
    EXPECT_EQ(hitAt({350, 350}), "Sibling");
    EXPECT_EQ(hitAt({950, 950}), "Cover");
    EXPECT_EQ(hitAt({50, 1850}), "Wide");
    EXPECT_EQ(hitAt({500, 500}), "Panel");  // edges belong to the rectangle
    front.getComponent<Canvas>()->setSortOrder(-2);
    EXPECT_EQ(hitAt({950, 950}), "Wide");
}

TEST_F(PointerDispatchTest, InactiveDisabledAndNonTargetsLetThePointerThrough) {
    GameObject& root = ui.canvas("Canvas");
    ui.area(root, "Below", {0, 0}, {1000, 1000});
    GameObject& a = ui.area(root, "Inactive", {0, 0}, {100, 100});
    a.setActive(false);
    GameObject& parentOff = ui.box(root, "ParentOff", {0, 0}, {1000, 1000});
    ui.area(parentOff, "InOffParent", {100, 0}, {100, 100});
    parentOff.setActive(false);
    ui.area(root, "NoRaycast", {200, 0}, {100, 100}).getComponent<Image>()->setRaycastTarget(false);
    ui.area(root, "DisabledImage", {300, 0}, {100, 100}).getComponent<Image>()->setEnabled(false);
    GameObject& canvasOff = ui.canvas("CanvasOff", 9);
    ui.area(canvasOff, "OnDisabledCanvas", {400, 0}, {100, 100});
    canvasOff.getComponent<Canvas>()->setEnabled(false);

    for (float x : {50.f, 150.f, 250.f, 350.f, 450.f}) EXPECT_EQ(hitAt({x, 50}), "Below") << x;
    EXPECT_EQ(hitAt({1050, 50}), "");
}

TEST_F(PointerDispatchTest, PointerDownBubblesToTheFirstObjectWithAHandler) {
    GameObject& root = ui.canvas("Canvas");
    GameObject& outer = ui.area(root, "Outer", {0, 0}, {600, 600});
    downOn(outer);
    GameObject& middle = ui.box(outer, "Middle", {0, 0}, {400, 400});  // no graphic of its own
    GameObject& leaf = ui.area(middle, "Leaf", {0, 0}, {200, 200});
    GameObject& handled = ui.area(root, "Handled", {700, 0}, {200, 200});
    downOn(handled);
    downOn(ui.area(handled, "Own", {0, 0}, {100, 100}));
    (void)leaf;

    tap({100, 100});  // Leaf: bubbles through Middle to Outer
    tap({750, 150});  // Handled itself
    tap({750, 50});   // Own has a handler: Handled does not hear it
    EXPECT_EQ(journal, (std::vector<std::string>{"Outer.down", "Handled.down", "Own.down"}));

    // A disabled handler is skipped: the press goes on up to the next one.
    journal.clear();
    GameObject& mid2 = *outer.findChild("Middle");
    downOn(mid2).setEnabled(false);
    tap({100, 100});
    EXPECT_EQ(journal, (std::vector<std::string>{"Outer.down"}));
}

TEST_F(PointerDispatchTest, ClickNeedsReleaseOverTheObjectThatTookThePress) {
    GameObject& root = ui.canvas("Canvas");
    GameObject& a = ui.area(root, "A", {0, 0}, {200, 200});
    clickOn(a);
    ui.area(a, "Label", {50, 50}, {50, 50});  // a child target: still A's click
    GameObject& b = ui.area(root, "B", {300, 0}, {200, 200});
    clickOn(b);
    downOn(b);

    tap({10, 10}, {190, 190});
    tap({60, 60}, {10, 10});
    tap({10, 10}, {350, 50});  // released over B: no click anywhere
    tap({350, 50});
    tap({350, 50}, {700, 700});  // released over nothing
    EXPECT_EQ(journal, (std::vector<std::string>{"A.click", "A.click", "B.down", "B.click", "B.down"}));

    // The pressed object switched off before the release gets no click.
    journal.clear();
    engine->pointer().pointerEvent(10, 10, true);
    engine->step(0.016f);
    a.setActive(false);
    engine->pointer().pointerEvent(10, 10, false);
    engine->step(0.016f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerDispatchTest, TapBetweenTwoFramesIsPressAndClickInOneFrame) {
    GameObject& root = ui.canvas("Canvas");
    GameObject& a = ui.area(root, "A", {0, 0}, {200, 200});
    downOn(a);
    clickOn(a);
    engine->pointer().pointerEvent(20, 20, true);
    engine->pointer().pointerEvent(30, 30, false);
    engine->step(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.down", "A.click"}));
}

TEST_F(PointerDispatchTest, HandlerThatHidesItsObjectStopsTheOthersThere) {
    // The start area's pattern: the first handler switches its own object off.
    class Hider : public Behaviour, public PointerDownHandler {
      public:
        void OnPointerDown(const PointerEvent&) override { gameObject().setActive(false); }
    };
    GameObject& root = ui.canvas("Canvas");
    GameObject& area = ui.area(root, "Start", {0, 0}, {1080, 1920});
    area.addComponent<Hider>();
    downOn(area);
    tap({500, 500});
    tap({500, 500});
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(area.activeSelf());
}

TEST_F(PointerDispatchTest, ButtonCallsCodeListenersOnlyWhileInteractable) {
    GameObject& root = ui.canvas("Canvas");
    GameObject& go = ui.area(root, "Button", {0, 0}, {200, 200});
    auto& button = go.addComponent<Button>();
    int calls = 0;
    button.addListener([&] { ++calls; });
    button.addListener([&] { calls += 10; });
    tap({100, 100});
    EXPECT_EQ(calls, 11);
    button.setInteractable(false);
    tap({100, 100});
    EXPECT_EQ(calls, 11);
    button.setInteractable(true);
    button.removeAllListeners();
    tap({100, 100});
    EXPECT_EQ(calls, 11);
}

}  // namespace
}  // namespace rb::test
