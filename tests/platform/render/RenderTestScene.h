#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/RgbaImage.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/sdl/GlContext.h"

namespace rb::test {

// An offscreen GL context and renderer for the screenshot tests; fails the test, with the reason, when
// no context can be made here.
struct OffscreenRenderer {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlRenderer> renderer;

    ::testing::AssertionResult open(int width, int height, ApiChoice api, GlRendererSettings settings = {});
};

// The two GL APIs the render tests run on, and their names in test names ("Desktop", "Es30"):
// INSTANTIATE_TEST_SUITE_P(Apis, Suite, kBothApis, apiTestName).
inline const auto kBothApis = ::testing::Values(ApiChoice::DesktopThenEs, ApiChoice::EsOnly);
std::string apiTestName(const ::testing::TestParamInfo<ApiChoice>& param);

// Colour distance in 0..1 units (largest channel difference), ignoring alpha.
float colorDistance(const glm::vec4& a, const glm::vec3& b);

// Writes the image to $RB_RENDER_DUMP_DIR/<name>.png when that variable is set, for looking at.
void dumpIfAsked(const RgbaImage& image, const std::string& name);

}  // namespace rb::test
