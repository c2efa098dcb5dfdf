#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/UiCollector.h"
#include "platform/ui/UiFillEase.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class UiFillEaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine->setTimeScale(0.0f);  // a frozen game: the glide runs in real time
        GameObject& go = ui.box(ui.canvas("Canvas"), "Fill", {0, 0}, {600, 30});
        bar = &go.addComponent<Image>();
        bar->setFillAmount(0.25f);
        go.addComponent<UiFillEase>();  // 0.25 s, steps of 0.02 and more
        frames(1);
    }
    float drawn() {
        std::vector<UiCommand> out;
        UiCollector::collect(*engine, out);
        for (const auto& c : out) {
            if (const auto* i = std::get_if<UiImage>(&c)) return i->fillAmount;
        }
        return -1.0f;
    }
    void frames(int n) { stepFrames(*engine, n, 1.0f / 60.0f); }

    TypeRegistry types = uiTestTypes();
    std::unique_ptr<Engine> engine = makeEngine(types);
    UiTree ui{*engine};
    Image* bar = nullptr;
};

TEST_F(UiFillEaseTest, GlidesToTheNewFillWithinAQuarterSecondWhileTheImageHoldsIt) {
    bar->setFillAmount(0.5f);
    EXPECT_FLOAT_EQ(drawn(), 0.25f);  // until the glide starts with the next frame
    float last = 0.25f;
    bool between = false;
    for (int i = 0; i < 14; ++i) {  // 14 frames: 0.233 s
        frames(1);
        const float now = drawn();
        EXPECT_GE(now, last);
        EXPECT_LE(now, 0.5f);
        between = between || (now > 0.26f && now < 0.49f);
        last = now;
        EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    }
    EXPECT_TRUE(between);
    frames(2);  // past 0.25 s
    EXPECT_FLOAT_EQ(drawn(), 0.5f);
}

TEST_F(UiFillEaseTest, AChangeMidGlideCarriesOnFromWhatIsDrawnAndSmallStepsFollowAtOnce) {
    bar->setFillAmount(1.0f);
    frames(5);
    const float mid = drawn();
    ASSERT_GT(mid, 0.25f);
    ASSERT_LT(mid, 1.0f);
    bar->setFillAmount(0.0f);  // reset: glides down from where it stood, not from 1
    frames(1);
    EXPECT_LT(drawn(), mid + 0.1f);  // a frame further on at most
    EXPECT_GT(drawn(), mid - 0.1f);
    frames(20);
    EXPECT_FLOAT_EQ(drawn(), 0.0f);
    for (int i = 1; i <= 5; ++i) {  // a bar following a moving value, 1% a frame
        bar->setFillAmount(0.01f * static_cast<float>(i));
        frames(1);
        EXPECT_FLOAT_EQ(drawn(), 0.01f * static_cast<float>(i));
    }
}

}  // namespace
}  // namespace rb::test
