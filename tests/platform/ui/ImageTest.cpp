/*
 * Checks that an image's fill amount stays between 0 and 1, whether it is set in code or read from
 * a scene file.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/Image.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

TEST(Image, FillAmountStaysWithinZeroAndOne) {
    Image image;
    // NaN needs a case of its own: every ordered comparison with it is false, so a plain clamp can
    // let it through. Here it must become 0, while infinity becomes 1.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f},
                                             {1.5f, 1.0f},
                                             {-0.2f, 0.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                             {std::numeric_limits<float>::infinity(), 1.0f},
                                             {0.0f, 0.0f},
                                             {1.0f, 1.0f}};
    for (auto [set, want] : cases) {
        image.setFillAmount(set);
        EXPECT_EQ(image.fillAmount(), want) << set;
    }
}

// Loading must apply the same limits as the setter: one image ends at the upper bound, the other
// at the lower.
TEST(Image, FillAmountFromTheSceneFileIsClampedToo) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types, fixtureDir() / "ui");
    ASSERT_EQ(engine->loadSceneNow("Bound"), std::nullopt);
    EXPECT_EQ(engine->find("Canvas/Menu/Start")->getComponent<Image>()->fillAmount(), 1.0f);
    EXPECT_EQ(engine->find("Canvas/Menu/Broken")->getComponent<Image>()->fillAmount(), 0.0f);
    // The comparison is exact, so the green channel must be 128 divided by 255, about 0.502, with
    // no rounding on the way.
    EXPECT_EQ(engine->find("Canvas/Menu/Start")->getComponent<Image>()->color(),
              glm::vec4(1, 128 / 255.0f, 0, 1));
}

}  // namespace
}  // namespace rb::test
