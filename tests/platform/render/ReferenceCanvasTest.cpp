/*
 * Pins the arithmetic that fits a 1080x1920 authored canvas to a window, first the scale and then
 * the mapping of rectangles and points.
 */
#include <gtest/gtest.h>

#include "platform/render/ReferenceCanvas.h"

namespace rb {
namespace {

TEST(ReferenceCanvasTest, ScalesTheAuthoredCanvasToTheWindow) {
    struct Case {
        int width, height;
        float match, scale;
    };
    // The two ratios blend as powers, not as an average: at match 0.5, 1^0.5 * 0.5^0.5 = 0.7071,
    // where a plain mean would give 0.75.
    for (const Case& c :
         {Case{1080, 1920, 0.5f, 1.0f}, Case{540, 960, 0.5f, 0.5f}, Case{2160, 3840, 0.0f, 2.0f},
          // A wider window: width ratio 1, height ratio 0.5.
          Case{1080, 960, 0.0f, 1.0f}, Case{1080, 960, 1.0f, 0.5f}, Case{1080, 960, 0.5f, 0.70710677f}}) {
        const ReferenceCanvas canvas(c.width, c.height, c.match);
        EXPECT_FLOAT_EQ(canvas.scale(), c.scale) << c.width << "x" << c.height << " match " << c.match;
        EXPECT_FLOAT_EQ(canvas.size().x * canvas.scale(), static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(canvas.size().y * canvas.scale(), static_cast<float>(c.height));
    }
}

TEST(ReferenceCanvasTest, MapsRectanglesAndPointsBothWays) {
    // Width and height both halve here, so the match weight has no influence and each coordinate
    // is simply multiplied by 0.5.
    const ReferenceCanvas canvas(540, 960);
    const UiRect r = canvas.toScreen({100.0f, 1800.0f, 880.0f, 120.0f});
    EXPECT_FLOAT_EQ(r.x, 50.0f);
    EXPECT_FLOAT_EQ(r.y, 900.0f);
    EXPECT_FLOAT_EQ(r.w, 440.0f);
    EXPECT_FLOAT_EQ(r.h, 60.0f);
    EXPECT_EQ(canvas.toCanvas(canvas.toScreen(glm::vec2(300.0f, 700.0f))), glm::vec2(300.0f, 700.0f));
}

}  // namespace
}  // namespace rb
