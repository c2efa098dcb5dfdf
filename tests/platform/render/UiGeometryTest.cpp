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
    const UiImage image{{10.0f, 20.0f, 200.0f, 100.0f}, glm::vec4(1.0f), c.amount, c.method, c.origin};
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
        UiImage{{0, 0, 200, 50}, {1, 0, 0, 1}, 1.0f, FillMethod::Horizontal, 0}, label,
        UiImage{{5, 5, 10, 10}, {0, 0, 1, 1}, 1.0f, FillMethod::Horizontal, 0}};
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
    EXPECT_LT(vertices.front().uv.x * atlas.width(), 4.0f);
    for (const UiVertex& v : vertices) {
        EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
    }
}

}  // namespace
}  // namespace rb
