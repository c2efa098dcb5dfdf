#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/UiBatcher.h"

namespace rb {
namespace {

float area(const std::vector<glm::vec2>& triangles) {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i + 1] - triangles[i];
        const glm::vec2 b = triangles[i + 2] - triangles[i];
        sum += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return sum;
}

// Whether a point is covered by any of the triangles.
bool covers(const std::vector<glm::vec2>& triangles, glm::vec2 p) {
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        auto side = [&](glm::vec2 u, glm::vec2 v) {
            return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        };
        const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    float expectedFraction;
    glm::vec2 inside;   // rectangle-relative (0..1) point that must be covered
    glm::vec2 outside;  // and one that must not (unused when the fill is complete)
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

// A 200 x 100 image at (10, 20): the filled area and which part of the rectangle it covers.
TEST_P(ImageFillTest, CoversTheRightShareOnTheRightSide) {
    const FillCase& c = GetParam();
    const UiImage image{{10.0f, 20.0f, 200.0f, 100.0f},
                        glm::vec4(1.0f),
                        c.amount,
                        c.method,
                        c.origin,
                        ImageType::Simple,
                        std::nullopt};
    const std::vector<glm::vec2> triangles = imageFillTriangles(image);
    EXPECT_NEAR(area(triangles), c.expectedFraction * 200.0f * 100.0f, 1.0f);
    auto at = [](glm::vec2 f) { return glm::vec2(10.0f + f.x * 200.0f, 20.0f + f.y * 100.0f); };
    if (c.expectedFraction > 0.0f) {
        EXPECT_TRUE(covers(triangles, at(c.inside)));
    }
    if (c.expectedFraction < 1.0f) {
        EXPECT_FALSE(covers(triangles, at(c.outside)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, 0.3f, 0.3f, {0.25f, 0.5f}, {0.35f, 0.5f}},
        FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, 0.3f, 0.3f, {0.75f, 0.5f}, {0.65f, 0.5f}},
        FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, 0.5f, 0.5f, {0.5f, 0.45f}, {0.5f, 0.55f}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, 0.25f, 0.25f, {0.5f, 0.8f}, {0.5f, 0.7f}},
        // Radial fills sweep clockwise from their origin.
        FillCase{"RadialHalfFromBottom", FillMethod::Radial360, 0, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        FillCase{
            "RadialQuarterFromTop", FillMethod::Radial360, 2, 0.25f, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        FillCase{
            "RadialQuarterFromRight", FillMethod::Radial360, 1, 0.25f, 0.25f, {0.75f, 0.25f}, {0.75f, 0.75f}},
        FillCase{
            "RadialEighthFromLeft", FillMethod::Radial360, 3, 0.125f, 0.125f, {0.1f, 0.6f}, {0.1f, 0.4f}},
        FillCase{
            "RadialThreeQuarters", FillMethod::Radial360, 0, 0.75f, 0.75f, {0.25f, 0.75f}, {0.75f, 0.25f}},
        FillCase{"RadialFull", FillMethod::Radial360, 0, 1.0f, 1.0f, {0.9f, 0.1f}, {}},
        FillCase{"AmountClampedAboveOne", FillMethod::Horizontal, 0, 1.7f, 1.0f, {0.99f, 0.5f}, {}},
        FillCase{"AmountClampedBelowZero", FillMethod::Radial360, 0, -0.2f, 0.0f, {}, {0.5f, 0.2f}}),
    [](const ::testing::TestParamInfo<FillCase>& param) { return std::string(param.param.name); });

TEST(UiBatcherTest, KeepsDrawOrderAndDrawsShadowsUnderTheirText) {
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.open(FontSettings{}, error)) << error;
    UiText label{{0, 0, 200, 50}, "Go", 32.0f, {1, 1, 1, 1}, {}};
    label.shadowColor = {0, 0, 0, 1};
    const std::vector<UiCommand> commands{
        UiImage{
            {0, 0, 200, 50}, {1, 0, 0, 1}, 1.0f, FillMethod::Horizontal, 0, ImageType::Simple, std::nullopt},
        label,
        UiImage{
            {5, 5, 10, 10}, {0, 0, 1, 1}, 1.0f, FillMethod::Horizontal, 0, ImageType::Simple, std::nullopt}};
    UiBatcher batcher;
    std::vector<UiVertex> vertices;
    batcher.build(commands, atlas, vertices);
    ASSERT_GE(vertices.size(), 6u + 24u + 6u);  // backdrop, two glyphs twice, marker

    auto rgba = [](const UiVertex& v) { return glm::ivec4(v.color[0], v.color[1], v.color[2], v.color[3]); };
    EXPECT_EQ(rgba(vertices.front()), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(rgba(vertices.back()), glm::ivec4(0, 0, 255, 255));
    const std::size_t glyphVertices = (vertices.size() - 12) / 2;
    const UiVertex& shadow = vertices[6];
    const UiVertex& text = vertices[6 + glyphVertices];
    EXPECT_EQ(rgba(shadow), glm::ivec4(0, 0, 0, 255));
    EXPECT_EQ(rgba(text), glm::ivec4(255, 255, 255, 255));
    EXPECT_EQ(shadow.position, text.position + glm::vec2(2.0f, -2.0f));
    EXPECT_EQ(shadow.uv, text.uv);
    // Image corners sample the white block; every uv lies inside the atlas.
    EXPECT_LT(vertices.front().uv.x * static_cast<float>(atlas.width()), 4.0f);
    for (const UiVertex& v : vertices) {
        EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
    }
}

// A 128 x 128 picture in a 1024 x 1024 sheet at (256, 0), with 48-pixel borders.
UiImage slicedPanel(UiRect rect, float borderScale) {
    UiImage image;
    image.rect = rect;
    image.type = ImageType::Sliced;
    UiSprite s;
    s.uv = {0.25f, 0.0f, 0.375f, 0.125f};
    s.sizePx = {128.0f, 128.0f};
    s.border = {48.0f, 48.0f, 48.0f, 48.0f};
    s.borderScale = borderScale;
    image.sprite = s;
    return image;
}

// The corner closest to a point among the triangles' corners.
ImageCorner cornerAt(const std::vector<ImageCorner>& corners, glm::vec2 p) {
    ImageCorner best = corners.front();
    for (const ImageCorner& c : corners) {
        if (glm::distance(c.position, p) < glm::distance(best.position, p)) best = c;
    }
    return best;
}

TEST(SpriteGeometryTest, SlicedCornersKeepTheirSizeAndSampleThePicturesCorners) {
    const std::vector<ImageCorner> t = spriteTriangles(slicedPanel({0, 0, 600, 200}, 0.5f));
    ASSERT_EQ(t.size(), 9u * 6u);
    // The bottom-left corner piece is 24 x 24 screen pixels (48 sheet pixels at half scale) and samples
    // the picture's 48 x 48 corner; the middle stretches.
    const ImageCorner inner = cornerAt(t, {24, 24});
    EXPECT_EQ(inner.position, glm::vec2(24, 24));
    EXPECT_NEAR(inner.uv.x, 0.25f + 48.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(inner.uv.y, 0.125f - 48.0f / 1024.0f, 1e-6f);  // sheet rows run down
    const ImageCorner topRight = cornerAt(t, {600, 200});
    EXPECT_EQ(topRight.position, glm::vec2(600, 200));
    EXPECT_NEAR(topRight.uv.x, 0.375f, 1e-6f);
    EXPECT_NEAR(topRight.uv.y, 0.0f, 1e-6f);
    EXPECT_NEAR(area([&] {
                    std::vector<glm::vec2> p;
                    for (const ImageCorner& c : t) p.push_back(c.position);
                    return p;
                }()),
                600.0f * 200.0f, 1.0f);
}

TEST(SpriteGeometryTest, BordersShrinkTogetherOnARectangleSmallerThanBoth) {
    // 60 high with 48 + 48 borders at scale 1: each becomes 30, the middle row vanishes.
    const std::vector<ImageCorner> t = spriteTriangles(slicedPanel({0, 0, 400, 60}, 1.0f));
    EXPECT_EQ(t.size(), 6u * 6u);
    EXPECT_EQ(cornerAt(t, {48, 30}).position, glm::vec2(48, 30));  // the side borders fit and stay 48
    for (const ImageCorner& c : t) EXPECT_TRUE(c.position.y >= 0.0f && c.position.y <= 60.0f);
}

TEST(SpriteGeometryTest, FillsCropSimplePicturesAndShrinkSlicedOnes) {
    UiImage bar = slicedPanel({0, 0, 400, 100}, 1.0f);
    bar.fillAmount = 0.5f;
    std::vector<ImageCorner> t = spriteTriangles(bar);
    // A sliced bar at half is a whole rounded bar 200 wide: its right end samples the picture's right edge.
    EXPECT_EQ(cornerAt(t, {200, 100}).position, glm::vec2(200, 100));
    EXPECT_NEAR(cornerAt(t, {200, 100}).uv.x, 0.375f, 1e-6f);
    bar.type = ImageType::Simple;
    t = spriteTriangles(bar);
    // A simple picture at half shows its left half.
    EXPECT_EQ(t.size(), 6u);
    EXPECT_NEAR(cornerAt(t, {200, 100}).uv.x, 0.3125f, 1e-6f);
    bar.fillAmount = 0.0f;
    EXPECT_TRUE(spriteTriangles(bar).empty());
}

TEST(UiBatcherTest, PicturesSampleTheSpritePageInTheSameBatchAsText) {
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.open(FontSettings{}, error)) << error;
    UiText label{{0, 0, 200, 50}, "Go", 32.0f, {1, 1, 1, 1}, {}};
    label.outlineColor = {0, 0, 0, 1};
    label.outlineWidth = 3.0f;
    UiImage panel = slicedPanel({0, 0, 300, 300}, 1.0f);
    panel.color = {0.2f, 0.4f, 0.6f, 1.0f};
    UiBatcher batcher;
    std::vector<UiVertex> v;
    batcher.build({panel, label}, atlas, v);
    ASSERT_EQ(v.size(),
              9u * 6u + 9u * 12u);  // the panel, then two glyphs: eight outline copies and the label
    EXPECT_EQ(v.front().page, UiPage::Sprites);
    EXPECT_EQ(v.front().color[2], 153);  // the tint travels with the corner
    EXPECT_EQ(v.back().page, UiPage::Glyphs);
    EXPECT_EQ(v.back().color[0], 255);
    EXPECT_EQ(v[9 * 6].color[0], 0);  // the outline goes under the label
}

}  // namespace
}  // namespace rb
