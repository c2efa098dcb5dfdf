#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestScene.h"
#include "platform/render/MeshBuilder.h"

namespace rb {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// Ground, sky and fog behind a crowd of spheres: two models and pieces enough for two chunks and some
// (so that the pool's one run is split into three calls), some of them hiding others and the ground.
struct Crowd {
    static constexpr std::size_t kSphereTriangles = 1280;
    static constexpr std::size_t kModels = 2;
    static constexpr std::size_t kPieces = 2 * GlFramePacing::kChunkTriangles / kSphereTriangles + 2;

    std::vector<std::shared_ptr<const MeshData>> meshes;

    Crowd() {
        for (std::size_t i = 0; i < kModels + kPieces; ++i) {
            MeshBuilder b;
            b.icosphere(glm::mat4(1.0f), 0.3f, 3,
                        glm::vec4(0.4f + 0.02f * static_cast<float>(i % 20), 0.5f, 0.8f, 1));
            meshes.push_back(b.build());
        }
    }

    RenderFrame frame() const {
        RenderFrame f;
        f.camera.verticalFovDeg = 60.0f;
        f.camera.position = {0.0f, 0.8f, 0.0f};
        f.env.fogStart = 6.0f;
        f.env.fogEnd = 30.0f;
        f.env.lightDirection = glm::normalize(glm::vec3(-1.0f, -0.6f, 0.3f));
        f.env.groundHeight = -0.6f;
        for (std::size_t i = 0; i < meshes.size(); ++i) {
            const float x = static_cast<float>(i % 6) * 0.4f - 1.0f;
            const float z = 4.0f + static_cast<float>(i / 6) * 0.6f;
            const glm::mat4 at =
                glm::translate(glm::mat4(1.0f), {x, -0.3f + 0.2f * static_cast<float>(i % 3), z});
            f.meshes.push_back(
                {meshes[i], at, glm::vec4(1.0f), i < kModels ? MeshRole::Model : MeshRole::Piece});
        }
        return f;
    }
};

struct Drawn {
    RgbaImage picture;
    FrameStats stats;
};

Drawn draw(ApiChoice api, FramePacing pacing, const Crowd& crowd) {
    test::OffscreenRenderer gl;
    GlRendererSettings settings;
    settings.pacing = pacing;
    Drawn out;
    const ::testing::AssertionResult opened = gl.open(kWidth, kHeight, api, settings);
    EXPECT_TRUE(opened);
    if (!opened) return out;
    gl.renderer->draw(crowd.frame(), kWidth, kHeight);
    gl.renderer->draw(crowd.frame(), kWidth, kHeight);  // a frame with everything already sent
    EXPECT_EQ(gl.renderer->takeGlError(), "");
    out.picture = gl.renderer->readPixels();
    out.stats = gl.renderer->lastFrameStats();
    return out;
}

class FramePacingTest : public ::testing::TestWithParam<ApiChoice> {};

// A pipelined frame (backdrop first, pieces in chunks handed over one by one) shows the picture a
// near-first frame shows, but for the odd pixel where two surfaces tie in depth.
TEST_P(FramePacingTest, PipelinedFrameShowsWhatANearFirstFrameShows) {
    const Crowd crowd;
    const Drawn near = draw(GetParam(), FramePacing::NearFirst, crowd);
    const Drawn piped = draw(GetParam(), FramePacing::Pipelined, crowd);
    ASSERT_EQ(near.picture.pixels.size(), piped.picture.pixels.size());
    ASSERT_FALSE(near.picture.pixels.empty());
    test::dumpIfAsked(near.picture, "pacing_near");
    test::dumpIfAsked(piped.picture, "pacing_piped");

    int differing = 0;
    for (std::size_t i = 0; i < near.picture.pixels.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int{near.picture.pixels[i + c]} - int{piped.picture.pixels[i + c]}) > 1) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LE(differing, kWidth * kHeight / 5000) << "pixels that differ";

    EXPECT_EQ(near.stats.handOvers, 0);
    // The backdrop, two chunks of pieces, and the rest of the meshes.
    EXPECT_EQ(piped.stats.handOvers, 4);
    EXPECT_EQ(piped.stats.triangles, near.stats.triangles);
    EXPECT_EQ(piped.stats.drawCalls, near.stats.drawCalls + 2) << "the pool's run is split in three";
}

// Mesa's llvmpipe (what this machine renders with) gets pipelined frames unless asked otherwise.
TEST_P(FramePacingTest, SoftwareRasteriserPipelinesByDefault) {
    const Crowd crowd;
    EXPECT_GT(draw(GetParam(), FramePacing::Auto, crowd).stats.handOvers, 0);
    EXPECT_TRUE(softwareRasteriser("OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe (LLVM 15.0.6, 256 bits), Mesa)"));
    EXPECT_FALSE(softwareRasteriser("OpenGL ES 3.2 V@0615.0 (Adreno (TM) 730, Qualcomm)"));
}

INSTANTIATE_TEST_SUITE_P(Apis, FramePacingTest, test::kBothApis, test::apiTestName);

}  // namespace
}  // namespace rb
