#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "RenderTestScene.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/gl/GlFrameScaler.h"

namespace rb {
namespace {

using test::colorDistance;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr float kFov = 60.0f;

const glm::vec3 kSkyTop{0.1f, 0.3f, 0.9f};
const glm::vec3 kHorizon{0.95f, 0.8f, 0.7f};
const glm::vec3 kGround{0.3f, 0.7f, 0.2f};
const glm::vec3 kAmbient{0.3f, 0.3f, 0.3f};
const glm::vec3 kLightTravel = glm::normalize(glm::vec3(-1.0f, -0.6f, 0.0f));  // from the +X side, downward

// Where a world point lands for the test camera (at the origin, looking +Z, level), by the pinhole
// model written out here independently of the renderer: pixel x from the left, y from the top.
glm::vec2 project(glm::vec3 p) {
    const float t = std::tan(glm::radians(kFov) * 0.5f);
    const float aspect = static_cast<float>(kWidth) / kHeight;
    const float ndcX = p.x / p.z / (t * aspect);
    const float ndcY = p.y / p.z / t;
    return {(ndcX + 1.0f) * 0.5f * kWidth, (1.0f - ndcY) * 0.5f * kHeight};
}

glm::vec4 pixel(const RgbaImage& image, glm::vec2 p) {
    return image.at(static_cast<int>(p.x), static_cast<int>(p.y));
}

std::shared_ptr<const MeshData> cube(glm::vec4 color) {
    return MeshBuilder().box(glm::mat4(1.0f), glm::vec3(0.5f), color).build();
}

RenderFrame baseFrame() {
    RenderFrame frame;
    frame.camera.position = {0.0f, 0.0f, 0.0f};
    frame.camera.verticalFovDeg = kFov;
    frame.camera.nearPlane = 0.1f;
    frame.camera.farPlane = 200.0f;
    frame.env.skyTop = kSkyTop;
    frame.env.skyHorizon = kHorizon;
    frame.env.fogColor = kHorizon;
    frame.env.fogStart = 10.0f;
    frame.env.fogEnd = 60.0f;
    frame.env.lightDirection = kLightTravel;
    frame.env.lightColor = glm::vec3(1.0f);
    frame.env.ambient = kAmbient;
    frame.env.groundHeight = -1.5f;
    frame.env.groundColor = kGround;
    return frame;
}

// Counts pixels of `color` (within 0.1) inside a rectangle given in screen pixels, origin bottom-left.
int countColor(const RgbaImage& image, UiRect r, glm::vec3 color) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            if (colorDistance(image.at(x, kHeight - 1 - y), color) < 0.1f) ++n;
        }
    }
    return n;
}

class GlRendererTest : public ::testing::TestWithParam<ApiChoice> {
  protected:
    void SetUp() override { ASSERT_TRUE(gl_.open(kWidth, kHeight, GetParam())); }

    RgbaImage render(const RenderFrame& frame) {
        gl_.renderer->draw(frame, kWidth, kHeight);
        EXPECT_EQ(gl_.renderer->takeGlError(), "");
        return gl_.renderer->readPixels();
    }

    test::OffscreenRenderer gl_;
};

TEST_P(GlRendererTest, ContextSpeaksTheRequestedApi) {
    EXPECT_EQ(gl_.context->surface(), SurfaceKind::Offscreen);
    if (GetParam() == ApiChoice::EsOnly) {
        EXPECT_EQ(gl_.context->api(), GlApi::Es30);
    }
    EXPECT_EQ(gl_.context->drawableSize(), glm::ivec2(kWidth, kHeight));
}

// The fixed scene: sky, ground, a lit cube turned 45 degrees, a near and a far cube for the fog, a
// particle, two labels and two partly filled images.
TEST_P(GlRendererTest, SceneShowsSkyGroundLightFogParticlesAndUi) {
    RenderFrame frame = baseFrame();
    const glm::vec3 litCubeAt{0.0f, 0.0f, 5.0f};
    frame.meshes.push_back(
        {cube(glm::vec4(0.9f, 0.9f, 0.9f, 1.0f)),
         glm::rotate(glm::translate(glm::mat4(1.0f), litCubeAt), glm::radians(45.0f), {0, 1, 0}),
         glm::vec4(1.0f)});
    const auto red = cube(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    const glm::vec3 nearAt{-1.5f, 1.0f, 6.0f};
    const glm::vec3 farAt{12.0f, 8.0f, 48.0f};  // about 50 units away: mostly fog
    frame.meshes.push_back({red, glm::translate(glm::mat4(1.0f), nearAt), glm::vec4(1.0f)});
    frame.meshes.push_back(
        {red, glm::scale(glm::translate(glm::mat4(1.0f), farAt), glm::vec3(6.0f)), glm::vec4(1.0f)});
    const glm::vec3 particleAt{0.0f, 1.2f, 5.0f};
    frame.particles.push_back({particleAt, 0.6f, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f)});

    const UiRect latinRect{10.0f, 400.0f, 120.0f, 48.0f};
    const UiRect guanRect{140.0f, 400.0f, 48.0f, 48.0f};
    const UiRect kaRect{200.0f, 400.0f, 48.0f, 48.0f};
    const glm::vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
    frame.ui.push_back(UiText{latinRect, "AB", 40.0f, black, {}});
    const UiRect teeRect{10.0f, 330.0f, 60.0f, 60.0f};
    frame.ui.push_back(UiText{teeRect, "T", 48.0f, black, {}});
    frame.ui.push_back(UiText{guanRect, "关", 40.0f, black, {}});
    frame.ui.push_back(UiText{kaRect, "卡", 40.0f, black, {}});
    const UiRect barRect{20.0f, 20.0f, 100.0f, 40.0f};
    const UiRect dialRect{150.0f, 20.0f, 80.0f, 80.0f};
    const glm::vec4 magenta{1.0f, 0.0f, 1.0f, 1.0f};
    frame.ui.push_back(
        UiImage{barRect, magenta, 0.5f, FillMethod::Horizontal, 0, ImageType::Simple, std::nullopt});
    frame.ui.push_back(
        UiImage{dialRect, magenta, 0.25f, FillMethod::Radial360, 2, ImageType::Simple, std::nullopt});

    const RgbaImage image = render(frame);
    test::dumpIfAsked(image, GetParam() == ApiChoice::EsOnly ? "scene_es" : "scene_gl");
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    // Sky: the top row is toward the zenith colour, the row just above the horizon is the haze.
    const glm::vec4 top = image.at(kWidth / 2, 0);
    EXPECT_LT(colorDistance(top, kSkyTop), colorDistance(top, kHorizon));
    EXPECT_LT(colorDistance(image.at(5, kHeight / 2 - 3), kHorizon), 0.08f);

    // Ground at the bottom, 3 units away (no fog), lit from above: albedo * (ambient + light . up),
    // allowing for the 7% darker tiles.
    const glm::vec3 groundLit = kGround * (kAmbient + glm::vec3(std::max(0.0f, -kLightTravel.y)));
    const glm::vec4 bottom = image.at(kWidth / 2, kHeight - 2);
    EXPECT_LT(colorDistance(bottom, groundLit), 0.07f) << bottom.x << " " << bottom.y << " " << bottom.z;

    // The cube's right face looks toward the light, its left face away: lit = albedo * (ambient +
    // diffuse), shadowed = albedo * ambient.
    const glm::vec2 centre = project(litCubeAt);
    const glm::vec4 litFace = pixel(image, centre + glm::vec2(8.0f, 0.0f));
    const glm::vec4 darkFace = pixel(image, centre - glm::vec2(8.0f, 0.0f));
    const float diffuse = glm::dot(glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f)), -kLightTravel);
    EXPECT_LT(colorDistance(litFace, glm::vec3(0.9f) * (kAmbient + glm::vec3(diffuse))), 0.03f);
    EXPECT_LT(colorDistance(darkFace, glm::vec3(0.9f) * kAmbient), 0.03f);

    // Fog: the same red cube far away is much nearer the fog colour than close by.
    const glm::vec4 nearRed = pixel(image, project(nearAt));
    const glm::vec4 farRed = pixel(image, project(farAt));
    EXPECT_LT(colorDistance(nearRed, {1.0f * (kAmbient.x + 0.0f), 0.0f, 0.0f}), 0.05f);
    EXPECT_LT(colorDistance(farRed, kHorizon), 0.35f);
    EXPECT_GT(colorDistance(nearRed, kHorizon), colorDistance(farRed, kHorizon) + 0.3f);

    // The particle is a camera-facing round dot: its centre is green, the corners of its square are not.
    const glm::vec2 dot = project(particleAt);
    const float radiusPx = 0.3f / particleAt.z / std::tan(glm::radians(kFov) * 0.5f) * kHeight * 0.5f;
    EXPECT_LT(colorDistance(pixel(image, dot), {0.0f, 1.0f, 0.0f}), 0.05f);
    EXPECT_GT(colorDistance(pixel(image, dot + glm::vec2(radiusPx * 0.85f)), {0.0f, 1.0f, 0.0f}), 0.3f);

    // Labels: glyph pixels are there, and the two Chinese characters are real, different glyphs.
    EXPECT_GT(countColor(image, latinRect, {0, 0, 0}), 60);
    const int guan = countColor(image, guanRect, {0, 0, 0});
    const int ka = countColor(image, kaRect, {0, 0, 0});
    EXPECT_GT(guan, 60);
    EXPECT_GT(ka, 60);
    int differing = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const bool g = colorDistance(image.at(140 + x, kHeight - 1 - (400 + y)), {0, 0, 0}) < 0.1f;
            const bool k = colorDistance(image.at(200 + x, kHeight - 1 - (400 + y)), {0, 0, 0}) < 0.1f;
            differing += g != k ? 1 : 0;
        }
    }
    EXPECT_GT(differing, 40) << "both characters drew the same shape: is the font missing them?";

    // Glyphs are upright: the T's bar (its top rows of ink) is much wider than its stem.
    std::vector<int> inkPerRow;
    for (int y = static_cast<int>(teeRect.y + teeRect.h) - 1; y >= static_cast<int>(teeRect.y); --y) {
        const int ink = countColor(image, {teeRect.x, static_cast<float>(y), teeRect.w, 1.0f}, {0, 0, 0});
        if (ink > 0) inkPerRow.push_back(ink);
    }
    ASSERT_GT(inkPerRow.size(), 20u);
    EXPECT_GT(inkPerRow[1], 3 * inkPerRow[inkPerRow.size() - 2]) << "the T is upside down or smeared";

    // Fill 0.5 from the left covers the bar's left half only; a quarter dial from the top covers the
    // top-right quadrant (clockwise).
    EXPECT_NEAR(countColor(image, barRect, {1, 0, 1}), 50 * 40, 80);
    EXPECT_EQ(countColor(image, {20, 20, 48, 40}, {1, 0, 1}), 48 * 40);
    EXPECT_EQ(countColor(image, {72, 20, 48, 40}, {1, 0, 1}), 0);
    EXPECT_GT(countColor(image, {192, 62, 36, 36}, {1, 0, 1}), 36 * 36 - 40);
    EXPECT_EQ(countColor(image, {152, 62, 36, 36}, {1, 0, 1}), 0);
    EXPECT_EQ(countColor(image, {152, 22, 76, 36}, {1, 0, 1}), 0);
}

// A triangle is seen from the side its outward normal (cross(b - a, c - a) in our left-handed world)
// points to, and culled from the other: the renderer's handedness flip keeps the winding right.
TEST_P(GlRendererTest, OutwardWindingFacesTheViewer) {
    struct Case {
        std::vector<std::uint32_t> indices;
        bool visible;
    };
    // Corners at z = 5: a at the centre, b above it, c to its right. cross(b - a, c - a) = -Z, toward
    // the camera.
    for (const Case& c : {Case{{0, 1, 2}, true}, Case{{0, 2, 1}, false}}) {
        auto mesh = std::make_shared<MeshData>();
        mesh->positions = {{-1.0f, -1.0f, 5.0f}, {-1.0f, 2.0f, 5.0f}, {2.0f, -1.0f, 5.0f}};
        mesh->indices.assign(c.indices.begin(), c.indices.end());
        mesh->materialColor = {1.0f, 0.0f, 1.0f, 1.0f};
        RenderFrame frame = baseFrame();
        frame.env.ambient = glm::vec3(1.0f);
        frame.env.lightColor = glm::vec3(0.0f);
        frame.meshes.push_back({mesh, glm::mat4(1.0f), glm::vec4(1.0f)});
        const RgbaImage image = render(frame);
        const bool drawn = colorDistance(pixel(image, project({-0.5f, -0.5f, 5.0f})), {1, 0, 1}) < 0.05f;
        EXPECT_EQ(drawn, c.visible) << "indices " << c.indices[1] << c.indices[2];
    }
}

// Twenty enemies (five kinds sharing their models) and a hundred sliced pieces, plus particles and UI:
// each mesh is one draw call with all its instances, each is sent to the GPU once, the first time it is
// drawn, and the pieces' GPU data goes away with them.
TEST_P(GlRendererTest, MeshesAreUploadedOnceDrawnOneCallEachAndForgotten) {
    RenderFrame frame = baseFrame();
    std::vector<std::shared_ptr<const MeshData>> enemies;
    MeshLibrary shipped(RAILBLADE_ASSET_DIR);
    for (const char* name :
         {"enemy_sword", "enemy_shield", "enemy_pistol", "enemy_bazooka", "enemy_shuriken"}) {
        MeshLibrary::Result loaded = shipped.get(name);
        ASSERT_TRUE(loaded.mesh) << loaded.error;
        enemies.push_back(loaded.mesh);
    }
    std::size_t triangles = 0;
    for (int i = 0; i < 20; ++i) {
        const auto& model = enemies[static_cast<std::size_t>(i) % enemies.size()];
        frame.meshes.push_back({model,
                                glm::translate(glm::mat4(1.0f), {static_cast<float>(i % 5 - 2) * 1.0f, -1.5f,
                                                                 10.0f + static_cast<float>(i)}),
                                glm::vec4(1.0f)});
        triangles += model->triangleCount();
    }
    for (int i = 0; i < 50; ++i)
        frame.particles.push_back(
            {{static_cast<float>(i) * 0.1f, 1.0f, 5.0f}, 0.1f, glm::vec4(1.0f, 0.95f, 0.55f, 1.0f)});
    frame.ui.push_back(UiText{{0, 400, 270, 60}, "关卡 12", 48.0f, glm::vec4(1.0f), {}});
    frame.ui.push_back(UiImage{{20, 380, 230, 12},
                               glm::vec4(0.35f, 0.92f, 0.45f, 1.0f),
                               0.4f,
                               FillMethod::Horizontal,
                               0,
                               ImageType::Simple,
                               std::nullopt});
    render(frame);
    const FrameStats enemiesOnly = gl_.renderer->lastFrameStats();
    EXPECT_EQ(enemiesOnly.meshUploads, 5);
    EXPECT_EQ(enemiesOnly.triangles - static_cast<int>(triangles), [&] {
        RenderFrame empty = frame;
        empty.meshes.clear();
        render(empty);
        return gl_.renderer->lastFrameStats().triangles;
    }());
    const std::size_t before = gl_.renderer->cachedMeshCount();

    for (int i = 0; i < 100; ++i) {
        MeshBuilder piece;
        piece.icosphere(glm::mat4(1.0f), 0.2f, 1, glm::vec4(0.9f, 0.17f, 0.2f, 1.0f));
        piece.box(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, -0.2f}), {0.2f, 0.2f, 0.02f},
                  glm::vec4(1.0f, 0.9f, 0.18f, 1.0f));
        frame.meshes.push_back(
            {piece.build(),
             glm::translate(glm::mat4(1.0f), {static_cast<float>(i % 10 - 5) * 0.3f,
                                              static_cast<float>(i / 10) * 0.4f - 1.0f, 6.0f}),
             glm::vec4(1.0f)});
        triangles += frame.meshes.back().mesh->triangleCount();
    }
    render(frame);
    FrameStats stats = gl_.renderer->lastFrameStats();
    EXPECT_EQ(stats.drawCalls, enemiesOnly.drawCalls + 100);
    EXPECT_EQ(stats.meshUploads, 100) << "only the new pieces are sent";
    EXPECT_EQ(gl_.renderer->cachedMeshCount(), before + 100);
    render(frame);  // the pieces moved on: nothing is sent again
    stats = gl_.renderer->lastFrameStats();
    EXPECT_EQ(stats.meshUploads, 0);
    EXPECT_EQ(stats.drawCalls, enemiesOnly.drawCalls + 100);

    for (std::size_t i = 20; i < frame.meshes.size(); ++i) frame.meshes[i].localToWorld[3].z = -6.0f;
    render(frame);  // out of view the pieces are not drawn, and stay on the GPU
    EXPECT_EQ(gl_.renderer->lastFrameStats().drawCalls, enemiesOnly.drawCalls);
    EXPECT_EQ(gl_.renderer->lastFrameStats().triangles, enemiesOnly.triangles);
    EXPECT_EQ(gl_.renderer->cachedMeshCount(), before + 100);

    frame.meshes.resize(20);  // the pieces are gone
    render(frame);
    EXPECT_EQ(gl_.renderer->cachedMeshCount(), before);
    EXPECT_EQ(gl_.renderer->lastFrameStats().drawCalls, enemiesOnly.drawCalls);
    EXPECT_TRUE(gl_.renderer->takeProblems().empty());
}

// A scene readied before its first frame (prepare): its meshes are sent then, the surface keeps the
// picture it had, and the frame drawn afterwards sends nothing and looks as it does readied or not. The
// scene: models, sliced pieces, particles and text, each mesh made twice (a MeshData is sent once).
TEST_P(GlRendererTest, AReadiedSceneIsSentBeforeItsFirstFrameAndLeavesThePictureAlone) {
    const auto scene = [] {
        RenderFrame frame = baseFrame();
        for (int i = 0; i < 6; ++i) {
            const glm::mat4 at =
                glm::translate(glm::mat4(1.0f), {static_cast<float>(i - 3) * 0.5f, 0.0f, 6.0f});
            MeshBuilder sphere;
            sphere.icosphere(glm::mat4(1.0f), 0.3f, 1, glm::vec4(0.9f, 0.2f, 0.2f, 1.0f));
            frame.meshes.push_back(
                {sphere.build(), at, glm::vec4(1.0f), i % 2 ? MeshRole::Piece : MeshRole::Model});
        }
        frame.particles.push_back({{0.0f, 1.0f, 5.0f}, 0.2f, glm::vec4(1.0f, 0.95f, 0.55f, 1.0f)});
        frame.ui.push_back(UiText{{0, 400, 270, 60}, "关卡 7", 48.0f, glm::vec4(1.0f), {}});
        return frame;
    };
    const RenderFrame seen = scene();
    const RgbaImage expected = render(seen);
    ASSERT_EQ(gl_.renderer->lastFrameStats().meshUploads, 6);

    RenderFrame before = baseFrame();
    before.meshes.push_back({cube(glm::vec4(0.2f, 0.4f, 0.9f, 1.0f)),
                             glm::translate(glm::mat4(1.0f), {0, 0, 4}), glm::vec4(1.0f)});
    const RgbaImage shown = render(before);
    const FrameStats shownStats = gl_.renderer->lastFrameStats();

    const RenderFrame next = scene();
    gl_.renderer->prepare(next, kWidth, kHeight);
    EXPECT_EQ(gl_.renderer->takeGlError(), "");
    EXPECT_EQ(gl_.renderer->readPixels().pixels, shown.pixels) << "the surface keeps its picture";
    EXPECT_EQ(gl_.renderer->lastFrameStats().drawCalls, shownStats.drawCalls);
    EXPECT_EQ(gl_.renderer->lastFrameStats().meshUploads, shownStats.meshUploads);

    const RgbaImage drawn = render(next);
    EXPECT_EQ(gl_.renderer->lastFrameStats().meshUploads, 0) << "the meshes went at prepare";
    EXPECT_EQ(drawn.pixels, expected.pixels);
    EXPECT_TRUE(gl_.renderer->takeProblems().empty());
}

// A large screenshot is read back a band of rows at a time: each band is those rows of the whole
// picture, top row first; a band outside the picture is refused.
TEST_P(GlRendererTest, BandsOfRowsAreThoseOfTheWholePicture) {
    RenderFrame frame = baseFrame();
    frame.meshes.push_back({cube(glm::vec4(0.9f, 0.5f, 0.1f, 1.0f)),
                            glm::translate(glm::mat4(1.0f), {0, 0, 4}), glm::vec4(1.0f)});
    frame.ui.push_back(UiText{{0, 400, 270, 60}, "AB", 40.0f, glm::vec4(0, 0, 0, 1), {}});
    const RgbaImage whole = render(frame);
    ASSERT_EQ(gl_.renderer->pictureSize(), glm::ivec2(kWidth, kHeight));
    const std::size_t stride = kWidth * 4;
    const struct {
        int top, count;
        bool ok;
    } bands[] = {{0, 64, true},      {201, 64, true},          {kHeight - 16, 16, true},
                 {0, kHeight, true}, {kHeight - 8, 16, false}, {-1, 4, false},
                 {10, 0, false}};
    for (const auto& b : bands) {
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(std::max(b.count, 0)) * stride, 0);
        ASSERT_EQ(gl_.renderer->readRows(b.top, b.count, rows.data()), b.ok) << b.top << " +" << b.count;
        if (!b.ok) continue;
        const auto from =
            whole.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(b.top) * stride);
        EXPECT_TRUE(std::equal(rows.begin(), rows.end(), from)) << b.top << " +" << b.count;
    }
}

// A frame of another size than the surface is drawn at its own size and shown scaled to fit, its aspect
// kept, between black bars: a frame twice the surface's size fills it, a square one gets bars above and
// below, a wide one wider bars. The frame: green, with a red square in its top right corner.
TEST_P(GlRendererTest, FramesOfAnotherSizeAreShownWholeScaledToFitBetweenBars) {
    struct Row {
        glm::ivec2 frame;
        glm::ivec4 box;  // where the picture lands: x, y from the bottom, width, height
    };
    const Row rows[] = {
        {{540, 960}, {0, 0, 270, 480}},
        {{480, 480}, {0, 105, 270, 270}},
        {{960, 270}, {0, 202, 270, 76}},
    };
    const glm::vec3 green(0.1f, 0.8f, 0.2f), red(0.9f, 0.1f, 0.1f), black(0.0f);
    for (const Row& r : rows) {
        EXPECT_EQ(letterbox(r.frame, {kWidth, kHeight}), r.box);
        RenderFrame frame = baseFrame();
        const auto fw = static_cast<float>(r.frame.x), fh = static_cast<float>(r.frame.y);
        const float side = fh / 4.0f;
        frame.ui.push_back(UiImage{{0, 0, fw, fh},
                                   glm::vec4(green, 1.0f),
                                   1.0f,
                                   FillMethod::Horizontal,
                                   0,
                                   ImageType::Simple,
                                   std::nullopt});
        frame.ui.push_back(UiImage{{fw - side, fh - side, side, side},
                                   glm::vec4(red, 1.0f),
                                   1.0f,
                                   FillMethod::Horizontal,
                                   0,
                                   ImageType::Simple,
                                   std::nullopt});
        gl_.renderer->setSurfaceSize({kWidth, kHeight});
        gl_.renderer->draw(frame, r.frame.x, r.frame.y);
        EXPECT_EQ(gl_.renderer->takeGlError(), "");
        const RgbaImage image = gl_.renderer->readPixels();
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        const glm::ivec4 b = r.box;
        const int boxSide = b.w / 4;
        const UiRect inside{static_cast<float>(b.x + 2), static_cast<float>(b.y + 2),
                            static_cast<float>(b.z / 2), static_cast<float>(b.w / 2)};
        const UiRect corner{static_cast<float>(b.x + b.z - boxSide + 2),
                            static_cast<float>(b.y + b.w - boxSide + 2), static_cast<float>(boxSide - 4),
                            static_cast<float>(boxSide - 4)};
        const auto area = [](const UiRect& u) { return static_cast<int>(u.w) * static_cast<int>(u.h); };
        EXPECT_EQ(countColor(image, inside, green), area(inside)) << r.frame.x << " x " << r.frame.y;
        EXPECT_EQ(countColor(image, corner, red), area(corner)) << r.frame.x << " x " << r.frame.y;
        if (b.y > 0) {
            const UiRect below{0, 0, static_cast<float>(kWidth), static_cast<float>(b.y - 1)};
            const UiRect above{0, static_cast<float>(b.y + b.w + 1), static_cast<float>(kWidth),
                               static_cast<float>(kHeight - b.y - b.w - 1)};
            EXPECT_EQ(countColor(image, below, black), area(below)) << r.frame.x << " x " << r.frame.y;
            EXPECT_EQ(countColor(image, above, black), area(above)) << r.frame.x << " x " << r.frame.y;
        }
    }
    // Back to the surface's own size: drawn straight onto it.
    gl_.renderer->setSurfaceSize({0, 0});
    EXPECT_EQ(render(baseFrame()).width, kWidth);
}

// A mirroring matrix (negative determinant) turns the outward faces' winding over on screen: the cube
// must still show its outside, lit the same as its unmirrored twin.
TEST_P(GlRendererTest, MirroredInstanceShowsItsOutsideLit) {
    const auto white = cube(glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    const glm::vec3 at{0.0f, 0.0f, 5.0f};
    const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(45.0f), {0, 1, 0});
    RenderFrame plain = baseFrame();
    plain.meshes.push_back({white, turned, glm::vec4(1.0f)});
    RenderFrame mirrored = baseFrame();
    mirrored.meshes.push_back({white, glm::scale(turned, {-1.0f, 1.0f, 1.0f}), glm::vec4(1.0f)});
    const RgbaImage a = render(plain);
    const RgbaImage b = render(mirrored);
    const glm::vec2 centre = project(at);
    for (float dx : {-8.0f, 8.0f}) {
        const glm::vec4 pa = pixel(a, centre + glm::vec2(dx, 0.0f));
        const glm::vec4 pb = pixel(b, centre + glm::vec2(dx, 0.0f));
        EXPECT_LT(colorDistance(pa, glm::vec3(pb)), 0.02f) << "at " << dx;
    }
    // And the two sides differ: one faces the light.
    EXPECT_GT(colorDistance(pixel(b, centre + glm::vec2(8.0f, 0.0f)),
                            glm::vec3(pixel(b, centre - glm::vec2(8.0f, 0.0f)))),
              0.1f);
}

TEST_P(GlRendererTest, MalformedMeshIsReportedOnceAndSkipped) {
    auto bad = std::make_shared<MeshData>();
    bad->positions = {{0, 0, 5}, {0, 1, 5}};
    bad->indices = {0, 1, 2};
    RenderFrame frame = baseFrame();
    frame.meshes.push_back({bad, glm::mat4(1.0f), glm::vec4(1.0f)});
    render(frame);
    render(frame);
    const std::vector<std::string> problems = gl_.renderer->takeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("out of range"), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Apis, GlRendererTest, test::kBothApis, test::apiTestName);

}  // namespace
}  // namespace rb
