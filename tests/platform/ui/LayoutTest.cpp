#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UiLayout.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

void expectRect(const UiRect& r, const UiRect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.w, want.w, 1e-3f) << what;
    EXPECT_NEAR(r.h, want.h, 1e-3f) << what;
}

struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    UiRect want;  // inside a parent rectangle (100, 200, 400, 600)
};

class RectMath : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectMath, RectangleInsideTheParent) {
    const RectCase& c = GetParam();
    RectTransform rt;
    rt.setAnchorMin(c.anchorMin);
    rt.setAnchorMax(c.anchorMax);
    rt.setPivot(c.pivot);
    rt.setSizeDelta(c.sizeDelta);
    rt.setAnchoredPosition(c.anchoredPosition);
    expectRect(rt.rectIn(UiRect{100, 200, 400, 600}), c.want, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectMath,
    ::testing::Values(
        // Fixed size at the parent's centre, pivot in the middle.
        RectCase{"Centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {250, 475, 100, 50}},
        // Anchored to the top-right corner, pivot at the rectangle's top-right, moved in by (-10, -20).
        RectCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {-10, -20}, {410, 740, 80, 40}},
        // Pivot at the bottom-left: the anchored position is the rectangle's bottom-left.
        RectCase{"BottomLeftPivot", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {5, 7}, {105, 207, 30, 30}},
        // Stretched over the whole parent with 10 units of inset on each side.
        RectCase{"StretchInset", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -20}, {0, 0}, {110, 210, 380, 580}},
        // Stretched across the width, 100 high, sitting at the bottom with its pivot at the bottom.
        RectCase{"BottomBar", {0, 0}, {1, 0}, {.5f, 0}, {0, 100}, {0, 0}, {100, 200, 400, 100}},
        // Stretched over the upper half; an uneven pivot moves the rectangle with its anchored position.
        RectCase{"UpperHalfShifted", {0, .5f}, {1, 1}, {.25f, .75f}, {0, 0}, {12, -3}, {112, 497, 400, 300}}),
    [](const auto& p) { return std::string(p.param.name); });

struct ScaleCase {
    const char* name;
    glm::ivec2 screen;
    float match;
    float scale;
    ScreenMatchMode mode;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, StretchedChildCoversTheScreenAndFixedOnesScale) {
    const ScaleCase& c = GetParam();
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types);
    engine->setScreenSize(c.screen);
    UiTree ui{*engine};
    GameObject& root = ui.canvas("Canvas");
    root.getComponent<Canvas>()->setMatchWidthOrHeight(c.match);
    root.getComponent<Canvas>()->setScreenMatchMode(c.mode);
    EXPECT_NEAR(root.getComponent<Canvas>()->scaleFor(glm::vec2(c.screen)), c.scale, 1e-4f) << c.name;

    GameObject& full = engine->createObject("Full", &root);
    auto& stretch = full.addComponent<RectTransform>();
    stretch.setAnchorMin({0, 0});
    stretch.setAnchorMax({1, 1});
    stretch.setSizeDelta({0, 0});
    expectRect(*stretch.screenRect(), UiRect{0, 0, float(c.screen.x), float(c.screen.y)}, c.name);

    // A 200 x 100 box centred on the canvas keeps its reference size times the scale.
    GameObject& fixed = engine->createObject("Fixed", &root);
    auto& rt = fixed.addComponent<RectTransform>();
    rt.setSizeDelta({200, 100});
    const float w = 200 * c.scale, h = 100 * c.scale;
    expectRect(*rt.screenRect(),
               UiRect{static_cast<float>(c.screen.x) / 2.0f - w / 2,
                      static_cast<float>(c.screen.y) / 2.0f - h / 2, w, h},
               c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScale,
    ::testing::Values(
        ScaleCase{"Reference", {1080, 1920}, 0.5f, 1.0f, ScreenMatchMode::MatchWidthOrHeight},
        ScaleCase{"HalfSize", {540, 960}, 0.5f, 0.5f, ScreenMatchMode::MatchWidthOrHeight},
        // Taller phone: width ratio 1, height ratio 1.25.
        ScaleCase{"TallMatchWidth", {1080, 2400}, 0.0f, 1.0f, ScreenMatchMode::MatchWidthOrHeight},
        ScaleCase{"TallMatchHeight", {1080, 2400}, 1.0f, 1.25f, ScreenMatchMode::MatchWidthOrHeight},
        ScaleCase{"TallBlend", {1080, 2400}, 0.5f, std::sqrt(1.25f), ScreenMatchMode::MatchWidthOrHeight},
        // Landscape desktop window: ratios 1.7778 and 0.5625.
        // Expand fits the whole reference rectangle: 20:9 adds height,
        // 4:3 adds width; Shrink fills the screen with it.
        ScaleCase{"TallExpand", {1080, 2400}, 0.5f, 1.0f, ScreenMatchMode::Expand},
        ScaleCase{"TabletExpand", {1536, 2048}, 0.5f, 2048.0f / 1920.0f, ScreenMatchMode::Expand},
        ScaleCase{"TabletShrink", {1536, 2048}, 0.5f, 1536.0f / 1080.0f, ScreenMatchMode::Shrink},
        ScaleCase{"Landscape", {1920, 1080}, 0.5f, 1.0f, ScreenMatchMode::MatchWidthOrHeight}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(UiLayout, ChildrenFollowParentsAndTransformScaleAboutThePivot) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types);
    engine->setScreenSize({540, 960});  // canvas scale 0.5
    UiTree ui{*engine};
    GameObject& root = ui.canvas("Canvas");
    GameObject& panel = ui.box(root, "Panel", {100, 200}, {400, 400});
    GameObject& inner = ui.box(panel, "Inner", {50, 50}, {100, 100});
    GameObject& plain = engine->createObject("Plain", &panel);  // no RectTransform: fills the panel
    expectRect(UiLayout::place(inner)->rect, UiRect{75, 125, 50, 50}, "inner");
    expectRect(UiLayout::place(plain)->rect, UiRect{50, 100, 200, 200}, "plain");

    // Doubling the panel about its bottom-left pivot doubles the child's offset and size too.
    panel.transform().setLocalScale({2, 2, 1});
    expectRect(UiLayout::place(inner)->rect, UiRect{100, 150, 100, 100}, "inner scaled");
    EXPECT_EQ(UiLayout::place(inner)->scale, glm::vec2(1.0f));

    GameObject& loose = engine->createObject("Loose");
    EXPECT_FALSE(UiLayout::place(loose).has_value());
}

TEST(UiLayout, CanvasesDrawBySortOrderThenSceneOrderAndOnlyLiveOnes) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types);
    UiTree ui{*engine};
    ui.canvas("A", 1);
    ui.canvas("B", 0);
    ui.canvas("C", 1);
    GameObject& holder = engine->createObject("Holder");
    GameObject& nested = ui.canvas("Nested", -5);
    nested.setParent(&holder);
    GameObject& inner = engine->createObject("Inner", &nested);
    inner.addComponent<Canvas>().setSortOrder(-9);  // below another canvas: part of that tree
    GameObject& off = ui.canvas("Off", 3);
    off.setActive(false);
    ui.canvas("Disabled", 4).getComponent<Canvas>()->setEnabled(false);

    std::vector<std::string> names;
    for (Canvas* cv : UiLayout::canvases(*engine)) names.push_back(cv->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Nested", "B", "A", "C"}));
}

}  // namespace
}  // namespace rb::test
