#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/UiCollector.h"
#include "platform/ui/UiEase.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// A 400 x 400 panel at (100, 100) of the 1080 x 1920 canvas (screen = reference units) with one picture
// over the whole of it, eased over 0.2 s from a scale of 0.9, in a frozen game.
class UiEaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine->setTimeScale(0.0f);
        GameObject& canvas = ui.canvas("Canvas");
        panel = &ui.box(canvas, "Panel", {100, 100}, {400, 400});
        panel->setActive(false);
        ease = &panel->addComponent<UiEase>();
        ui.area(*panel, "Picture", {0, 0}, {400, 400});
    }
    // The picture's draw command, if any.
    std::optional<UiImage> picture() {
        std::vector<UiCommand> out;
        UiCollector::collect(*engine, out);
        for (const auto& c : out) {
            if (const auto* image = std::get_if<UiImage>(&c)) return *image;
        }
        return std::nullopt;
    }
    bool hitAtCorner() { return UiRaycaster::topmost(*engine, {102, 102}) != nullptr; }
    void frames(int n) { stepFrames(*engine, n, 1.0f / 60.0f); }

    TypeRegistry types = uiTestTypes();
    std::unique_ptr<Engine> engine = makeEngine(types);
    UiTree ui{*engine};
    GameObject* panel = nullptr;
    UiEase* ease = nullptr;
};

TEST_F(UiEaseTest, EasesInInRealTimeWhileItsHitAreaIsWholeFromTheFirstFrame) {
    panel->setActive(true);
    auto first = picture();
    ASSERT_TRUE(first.has_value());
    EXPECT_NEAR(first->color.a, 0.0f, 1e-4f);
    EXPECT_NEAR(first->rect.w, 360.0f, 0.5f);
    EXPECT_NEAR(first->rect.x + first->rect.w / 2, 300.0f, 0.01f);  // grows about its centre
    EXPECT_TRUE(hitAtCorner());  // the corner, outside the drawn rectangle, is hit at once

    frames(6);  // 0.1 s of a frozen game: half way
    auto half = picture();
    ASSERT_TRUE(half.has_value());
    EXPECT_GT(half->color.a, 0.5f);
    EXPECT_LT(half->color.a, 1.0f);
    EXPECT_GT(half->rect.w, 360.0f);
    EXPECT_LT(half->rect.w, 400.0f);

    frames(7);
    auto done = picture();
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(done->color.a, 1.0f);
    EXPECT_EQ(done->rect.w, 400.0f);
    EXPECT_EQ(done->rect.x, 100.0f);
}

TEST_F(UiEaseTest, EasesOutDrawnButNotHitAndTurnsBackWithoutAJump) {
    panel->setActive(true);
    frames(15);
    panel->setActive(false);
    EXPECT_FALSE(hitAtCorner());
    frames(3);
    auto going = picture();
    ASSERT_TRUE(going.has_value());
    EXPECT_GT(going->color.a, 0.0f);
    EXPECT_LT(going->color.a, 1.0f);
    EXPECT_FALSE(hitAtCorner());

    // Shown again half way out: it turns back from where it stood.
    panel->setActive(true);
    auto back = picture();
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->color.a, going->color.a, 0.01f);
    EXPECT_TRUE(hitAtCorner());

    panel->setActive(false);
    frames(13);  // more than the whole ease
    EXPECT_FALSE(picture().has_value());
}

TEST_F(UiEaseTest, APanelHiddenWithItsParentIsGoneAtOnce) {
    GameObject& screen = ui.box(*engine->find("Canvas"), "Screen", {0, 0}, {1080, 1920});
    panel->setParent(&screen);
    panel->setActive(true);
    frames(15);
    screen.setActive(false);
    EXPECT_FALSE(picture().has_value());
}

}  // namespace
}  // namespace rb::test
