/*
 * Builds small UI trees, collects them into a flat list of image and text commands and checks that
 * the list is in draw order and in screen pixels. The first test sets reference-unit sizes on the
 * components, collects, then reads each variant entry by its index, so the order itself is under
 * test. A second collect into the emptied vector shows the effect of hiding a parent. The last
 * test checks on its own how a text anchor splits into a horizontal and a vertical alignment.
 */
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "platform/ui/UiCollector.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

TEST(UiCollector, CommandsInDrawOrderInScreenPixels) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types);
    engine->setScreenSize({540, 960});  // canvas scale 0.5
    UiTree ui{*engine};

    GameObject& hud = ui.canvas("Hud", 1);
    // At scale 0.5 the corner (100, 200) and size (400, 40) become the pixel rectangle (50, 100,
    // 200, 20) expected below.
    GameObject& bar = ui.area(hud, "Bar", {100, 200}, {400, 40});
    auto& fill = *bar.getComponent<Image>();
    fill.setColor({0, 1, 0, 1});
    fill.setFillAmount(0.3f);
    fill.setFillMethod(FillMethod::Radial360);
    fill.setFillOrigin(2);
    // The label starts at the bar's corner and has its size, so both commands share one rectangle.
    // As a child it is drawn after the bar.
    GameObject& label = ui.box(bar, "Label", {0, 0}, {400, 40});
    auto& text = label.addComponent<Text>();
    text.setText("关卡 3");
    text.setFontSize(40);
    text.setAlignment(TextAnchor::LowerRight);
    text.setColor({1, 1, 0, 1});
    // The next three objects must add no command: one is inactive, one has its image disabled, and
    // one has a Text that is given no string.
    ui.area(hud, "Off", {0, 0}, {10, 10}).setActive(false);
    ui.area(hud, "Disabled", {0, 0}, {10, 10}).getComponent<Image>()->setEnabled(false);
    ui.box(hud, "Empty", {0, 0}, {10, 10}).addComponent<Text>();

    GameObject& back = ui.canvas("Back", 0);  // later in the scene, lower sort order: drawn first
    // The image sits on the canvas object itself, so it covers the whole 540 x 960 screen.
    back.addComponent<Image>().setColor({0, 0, 0, 1});

    std::vector<UiCommand> out;
    UiCollector::collect(*engine, out);
    // Three commands: Back's image, the bar and its label. The assert stops the test before a
    // shorter list is indexed out of range.
    ASSERT_EQ(out.size(), 3u);

    const auto* bg = std::get_if<UiImage>(&out[0]);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->rect.w, 540.0f);
    EXPECT_EQ(bg->rect.h, 960.0f);
    EXPECT_EQ(bg->color, glm::vec4(0, 0, 0, 1));

    const auto* img = std::get_if<UiImage>(&out[1]);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->rect.x, 50.0f);
    EXPECT_EQ(img->rect.y, 100.0f);
    EXPECT_EQ(img->rect.w, 200.0f);
    EXPECT_EQ(img->rect.h, 20.0f);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.3f);
    EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(img->fillOrigin, 2);

    const auto* txt = std::get_if<UiText>(&out[2]);
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->utf8, "关卡 3");
    EXPECT_EQ(txt->rect.x, 50.0f);
    EXPECT_EQ(txt->rect.w, 200.0f);
    // Font size scales like the rectangles: 40 units times 0.5.
    EXPECT_EQ(txt->pixelSize, 20.0f);
    EXPECT_EQ(txt->align.horizontal, HorizontalAlign::Right);
    EXPECT_EQ(txt->align.vertical, VerticalAlign::Bottom);
    EXPECT_EQ(txt->color, glm::vec4(1, 1, 0, 1));

    // Switching a panel off takes its whole subtree out of the frame.
    bar.setActive(false);
    out.clear();
    UiCollector::collect(*engine, out);
    // What remains is Back's image; the label went with its parent.
    EXPECT_EQ(out.size(), 1u);
}

TEST(UiCollector, AlignmentNamesMapToRowsAndColumns) {
    // Five anchors are enough to meet each row and each column at least once.
    const std::tuple<TextAnchor, HorizontalAlign, VerticalAlign> cases[] = {
        {TextAnchor::UpperLeft, HorizontalAlign::Left, VerticalAlign::Top},
        {TextAnchor::UpperRight, HorizontalAlign::Right, VerticalAlign::Top},
        {TextAnchor::MiddleCenter, HorizontalAlign::Center, VerticalAlign::Middle},
        {TextAnchor::MiddleLeft, HorizontalAlign::Left, VerticalAlign::Middle},
        {TextAnchor::LowerCenter, HorizontalAlign::Center, VerticalAlign::Bottom}};
    for (auto [anchor, h, v] : cases) {
        const TextAlign a = toTextAlign(anchor);
        EXPECT_EQ(a.horizontal, h) << enumName(anchor);
        EXPECT_EQ(a.vertical, v) << enumName(anchor);
    }
}

}  // namespace
}  // namespace rb::test
