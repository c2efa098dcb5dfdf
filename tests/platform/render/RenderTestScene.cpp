/*
 * Brings up an offscreen GL context with a renderer on it, and supplies small helpers for naming,
 * comparing and saving test pictures. The context must exist before the renderer, because init()
 * takes it. A failure at either step comes back as an assertion result that carries the reason.
 */
#include "RenderTestScene.h"

#include <algorithm>
#include <cstdlib>

#include "platform/render/PngWriter.h"

namespace rb::test {

::testing::AssertionResult OffscreenRenderer::open(int width, int height, ApiChoice api,
                                                   GlRendererSettings settings) {
    GlContextOptions options;
    options.width = width;
    options.height = height;
    options.surface = SurfaceKind::Offscreen;
    options.msaaSamples = 0;
    options.api = api;
    std::string error;
    context = GlContext::create(options, error);
    if (!context) return ::testing::AssertionFailure() << "no offscreen GL context: " << error;
    renderer = std::make_unique<GlRenderer>(std::move(settings));
    if (!renderer->init(*context, error)) {
        return ::testing::AssertionFailure()
               << "renderer init failed on " << context->description() << ": " << error;
    }
    return ::testing::AssertionSuccess();
}

std::string apiTestName(const ::testing::TestParamInfo<ApiChoice>& param) {
    return param.param == ApiChoice::EsOnly ? "Es30" : "Desktop";
}

float colorDistance(const glm::vec4& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(glm::vec3(a) - b);
    // The worst channel decides, not the sum: (1, 0, 0) against (0.9, 0.2, 0) gives 0.2.
    return std::max({d.x, d.y, d.z});
}

void dumpIfAsked(const RgbaImage& image, const std::string& name) {
    const char* dir = std::getenv("RB_RENDER_DUMP_DIR");
    // An empty value counts as unset; otherwise the path would start at the root directory.
    if (dir == nullptr || *dir == '\0') return;
    std::string error;
    EXPECT_TRUE(writePng(image, std::string(dir) + "/" + name + ".png", error)) << error;
}

}  // namespace rb::test
