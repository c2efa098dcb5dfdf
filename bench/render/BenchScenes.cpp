/*
 * Builds deterministic frames as plain data: environment, camera, mesh instances, particles and UI
 * entries collected in a RenderFrame. The scene functions set environment and camera first, since
 * addSword reads the camera, then append meshes and finally the UI for the given pixel size.
 * Placement comes from loop indices and a fixed hash rather than a random source, so repeated
 * calls lay out the same scene and timings stay comparable. The mesh library behind shipped() is
 * the only state kept between calls.
 */
#include "BenchScenes.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>

#include "BenchPalette.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/ReferenceCanvas.h"

namespace rb::bench {
namespace {

// A mesh the game ships (assets/meshes/<name>.json); a benchmark without it measures nothing.
std::shared_ptr<const MeshData> shipped(const std::string& name) {
    // Constructed on the first call and shared by all later ones.
    static MeshLibrary library(RAILBLADE_ASSET_DIR);
    MeshLibrary::Result loaded = library.get(name);
    // A missing mesh ends the process here, so callers can use the returned pointer without a null
    // check.
    if (!loaded.mesh) {
        std::fprintf(stderr, "bench: %s\n", loaded.error.c_str());
        std::abort();
    }
    return loaded.mesh;
}

// The five enemy kinds' body meshes.
constexpr const char* kEnemyMeshes[5] = {"enemy_sword", "enemy_shield", "enemy_pistol", "enemy_bazooka",
                                         "enemy_shuriken"};
constexpr int kSwordSkinMeshes = 12;  // sword_skin_0 .. sword_skin_11

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}
// glm::rotate multiplies on the right, so the new rotation reaches a vertex before m does:
// turned(at(p), ...) spins a model about its own origin and then moves it to p.
glm::mat4 turned(glm::mat4 m, float degrees, glm::vec3 axis) {
    return glm::rotate(m, glm::radians(degrees), axis);
}

// Small deterministic noise so the props do not line up like a grid.
float jitter(int i) {
    const float s = std::sin(static_cast<float>(i) * 12.9898f) * 43758.5453f;
    // floor rather than truncation keeps the fraction from going negative: s = -2.25 gives 0.75.
    // The same i gives the same value, so callers add offsets such as i + 100 to get unrelated
    // draws for one prop.
    return s - std::floor(s);
}

Environment levelEnvironment() {
    Environment env;
    env.skyTop = palette::kSkyTop;
    env.skyHorizon = palette::kSkyHorizon;
    env.fogColor = palette::kFog;
    // Fog ends at 110, short of riderCamera's far plane at 160, so distant props fade before they
    // would be clipped.
    env.fogStart = 25.0f;
    env.fogEnd = 110.0f;
    env.lightDirection = palette::kSunDirection;
    env.lightColor = palette::kSunColor;
    env.ambient = palette::kAmbient;
    env.groundColor = palette::kGround;
    return env;
}

// The rider's camera, a little above the rails, looking down the route with a slight turn.
RenderCamera riderCamera(float z) {
    RenderCamera camera;
    camera.position = {0.0f, 1.7f, z};
    // The right-hand factor applies first: 6 degrees about X tips the +Z view downwards, then 4
    // degrees about Y turns it towards +X.
    camera.rotation = glm::angleAxis(glm::radians(4.0f), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(6.0f), glm::vec3(1, 0, 0));
    camera.verticalFovDeg = 60.0f;
    camera.nearPlane = 0.05f;
    camera.farPlane = 160.0f;
    return camera;
}

void addRoute(RenderFrame& frame) {
    MeshBuilder rail;
    rail.box(glm::mat4(1.0f), {0.06f, 0.06f, 1.0f}, palette::kRail);
    MeshBuilder sleeper;
    sleeper.box(glm::mat4(1.0f), {0.8f, 0.05f, 0.15f}, palette::kTrunk);
    MeshBuilder pillar;
    pillar.prism(glm::mat4(1.0f), 6, 0.45f, 0.4f, 4.0f, palette::kPillar)
        .box(at({0.0f, 4.1f, 0.0f}), {0.6f, 0.12f, 0.6f}, palette::kPillar);
    MeshBuilder tree;
    tree.prism(glm::mat4(1.0f), 5, 0.18f, 0.14f, 1.2f, palette::kTrunk)
        .prism(at({0.0f, 1.0f, 0.0f}), 7, 1.1f, 0.0f, 2.0f, palette::kFoliage)
        .prism(at({0.0f, 2.2f, 0.0f}), 7, 0.8f, 0.0f, 1.6f, palette::kFoliage);
    MeshBuilder rock;
    rock.icosphere(glm::scale(glm::mat4(1.0f), {1.0f, 0.6f, 0.8f}), 0.8f, 0, palette::kRock);
    MeshBuilder crate;
    crate.box(glm::mat4(1.0f), glm::vec3(0.5f), palette::kCrate)
        .box(glm::mat4(1.0f), {0.52f, 0.1f, 0.52f}, palette::kTrunk);
    // Each prop is built once, and the loops below store the same pointer in many instances, so
    // the route has many instances but only six distinct meshes.
    const auto railMesh = rail.build();
    const auto sleeperMesh = sleeper.build();
    const auto pillarMesh = pillar.build();
    const auto treeMesh = tree.build();
    const auto rockMesh = rock.build();
    const auto crateMesh = crate.build();

    for (int i = 0; i < 60; ++i) {
        // Runs from z = -10, behind a rider at z = 0, to 108 in steps of 2, just inside the fog
        // end.
        const float z = static_cast<float>(i) * 2.0f - 10.0f;
        frame.meshes.push_back({railMesh, at({-0.6f, 0.06f, z}), glm::vec4(1.0f)});
        frame.meshes.push_back({railMesh, at({0.6f, 0.06f, z}), glm::vec4(1.0f)});
        frame.meshes.push_back({sleeperMesh, at({0.0f, 0.0f, z}), glm::vec4(1.0f)});
    }
    for (int i = 0; i < 14; ++i) {
        const float z = static_cast<float>(i) * 8.0f;
        frame.meshes.push_back({pillarMesh, at({-4.0f, 0.0f, z}), glm::vec4(1.0f)});
        frame.meshes.push_back({pillarMesh, at({4.0f, 0.0f, z}), glm::vec4(1.0f)});
    }
    for (int i = 0; i < 40; ++i) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        // Trees alternate sides and stand 8 to 22 units from the track, which keeps them clear of
        // the pillars at 4.
        const float x = side * (8.0f + jitter(i) * 14.0f);
        // Each tree has its own 3-unit stretch of route and is shifted by less than its length, so
        // the spacing varies while the order along z stays.
        const float z = static_cast<float>(i) * 3.0f - 5.0f + jitter(i + 100) * 3.0f;
        const float s = 0.8f + jitter(i + 200) * 0.8f;
        frame.meshes.push_back({treeMesh, glm::scale(at({x, 0.0f, z}), glm::vec3(s)), glm::vec4(1.0f)});
        // Rocks reuse the tree's x at 0.6, so they lie 4.8 to 13.2 units out, between the tree and
        // the track.
        if (i % 3 == 0) {
            frame.meshes.push_back({rockMesh,
                                    turned(at({x * 0.6f, 0.1f, z + 1.5f}), jitter(i) * 90.0f, {0, 1, 0}),
                                    glm::vec4(1.0f)});
        }
        // Picks i = 1, 5, ... 37, ten crates, each turned by up to 40 degrees.
        if (i % 4 == 1) {
            frame.meshes.push_back({crateMesh,
                                    turned(at({side * 2.2f, 0.5f, z}), jitter(i) * 40.0f, {0, 1, 0}),
                                    glm::vec4(1.0f)});
        }
    }
}

// An enemy model detailed up to about 2,000 triangles (extra rounded armour pieces).
std::shared_ptr<const MeshData> detailedEnemy(const char* mesh, glm::vec4 color) {
    MeshBuilder b;
    const auto base = shipped(mesh);
    // A deep copy, because the shipped mesh is const and shared; the armour is appended to the
    // copy alone.
    MeshData data = *base;
    // Two subdivisions give 20 * 4 * 4 = 320 triangles per sphere, so these six add 1,920 to the
    // shipped model.
    b.icosphere(at({0.0f, 1.2f, 0.0f}), 0.36f, 2, color)
        .icosphere(at({-0.5f, 1.42f, 0.0f}), 0.14f, 2, color)
        .icosphere(at({0.5f, 1.42f, 0.0f}), 0.14f, 2, color)
        .icosphere(at({-0.16f, 0.45f, 0.05f}), 0.12f, 2, color)
        .icosphere(at({0.16f, 0.45f, 0.05f}), 0.12f, 2, color)
        .icosphere(at({0.0f, 0.9f, 0.0f}), 0.3f, 2, color);
    const MeshData& extra = b.data();
    // Must be read before the positions are appended. The extra indices count from 0 in their own
    // mesh; with 500 base vertices, index 3 has to become 503.
    const auto offset = static_cast<std::uint32_t>(data.positions.size());
    data.positions.insert(data.positions.end(), extra.positions.begin(), extra.positions.end());
    data.colors.insert(data.colors.end(), extra.colors.begin(), extra.colors.end());
    for (std::uint32_t index : extra.indices) data.indices.push_back(index + offset);
    return std::make_shared<const MeshData>(std::move(data));
}

void addUi(RenderFrame& frame, int widthPx, int heightPx, const std::string& level, float progress,
           const std::string& banner) {
    // The layout is written in reference units with y growing upwards, and toScreen converts each
    // rectangle. Font sizes do not pass through toScreen, so they are multiplied by canvas.scale()
    // separately.
    const ReferenceCanvas canvas(widthPx, heightPx);
    const glm::vec2 size = canvas.size();
    auto rect = [&](float x, float y, float w, float h) { return canvas.toScreen(UiRect{x, y, w, h}); };
    const float top = size.y;
    frame.ui.push_back(UiImage{rect(0, top - 230, size.x, 230), palette::kUiPanel, 1.0f,
                               FillMethod::Horizontal, 0, ImageType::Simple, std::nullopt});
    frame.ui.push_back(
        UiText{rect(0, top - 130, size.x, 100), level, 72.0f * canvas.scale(), palette::kUiText, {}});
    frame.ui.push_back(UiImage{rect(190, top - 190, 700, 34), palette::kUiBarBack, 1.0f,
                               FillMethod::Horizontal, 0, ImageType::Simple, std::nullopt});
    // Inset by 6 units on each side of the bar behind it (700 - 12 = 688, 34 - 12 = 22). progress
    // takes the fill amount's place, where the other images pass 1, so 0.35 fills about a third
    // from one end.
    frame.ui.push_back(UiImage{rect(196, top - 184, 688, 22), palette::kUiBarFill, progress,
                               FillMethod::Horizontal, 0, ImageType::Simple, std::nullopt});
    frame.ui.push_back(UiImage{rect(930, top - 205, 110, 110), palette::kUiButtonAlt, 1.0f,
                               FillMethod::Horizontal, 0, ImageType::Simple, std::nullopt});
    frame.ui.push_back(
        UiText{rect(930, top - 205, 110, 110), "II", 60.0f * canvas.scale(), palette::kUiText, {}});
    // An empty banner adds no entry, so such a frame has six UI entries from here instead of
    // seven.
    if (!banner.empty()) {
        UiText text{
            rect(0, top * 0.62f, size.x, 160), banner, 110.0f * canvas.scale(), palette::kUiAccent, {}};
        text.shadowColor = {0.0f, 0.0f, 0.0f, 0.6f};
        frame.ui.push_back(text);
    }
}

void addSword(RenderFrame& frame, const RenderCamera& camera, float swingDegrees) {
    // Held in front of the camera, low and to the right, swung across the view.
    const glm::mat4 cameraToWorld = at(camera.position) * glm::mat4_cast(camera.rotation);
    // Built in camera space and read from the inside out for a vertex: scale by 0.8, tilt 30
    // degrees about X, swing about Z, then move to the hand position. Since the swing comes before
    // the move, it pivots on the model's origin.
    const glm::mat4 grip = glm::scale(
        turned(turned(at({0.3f, -0.55f, 1.4f}), swingDegrees, {0, 0, 1}), 30.0f, {1, 0, 0}), glm::vec3(0.8f));
    frame.meshes.push_back({shipped("sword_skin_0"), cameraToWorld * grip, glm::vec4(1.0f)});
}

}  // namespace

RenderFrame lineupFrame(int widthPx, int heightPx) {
    RenderFrame frame;
    frame.env = levelEnvironment();
    frame.camera = riderCamera(-1.0f);
    // Replaces only the rotation, giving a straight view tipped 8 degrees down; the lens settings
    // from riderCamera stay.
    frame.camera.rotation = glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0));
    for (int i = 0; i < 5; ++i) {
        // Three stand in front at x = -1.6, 0 and 1.6. The last two are 3 units further back and
        // shifted by 0.8, to -0.8 and 0.8, so they show through the gaps.
        const glm::vec3 p{(static_cast<float>(i % 3) - 1.0f) * 1.6f + (i >= 3 ? 0.8f : 0.0f), 0.0f,
                          i >= 3 ? 9.0f : 6.0f};
        frame.meshes.push_back({shipped(kEnemyMeshes[i]), turned(at(p), 200.0f, {0, 1, 0}), glm::vec4(1.0f)});
    }
    for (int i = 0; i < kSwordSkinMeshes; ++i) {
        // Spreads the skins from x = -1.04 to 1.82 at 0.26 apart, nearer to the camera than the
        // enemies.
        const float x = (static_cast<float>(i) - 4.0f) * 0.26f;
        frame.meshes.push_back({shipped("sword_skin_" + std::to_string(i)),
                                glm::scale(turned(at({x, 0.15f, 2.6f}), 180.0f, {0, 1, 0}), glm::vec3(0.6f)),
                                glm::vec4(1.0f)});
    }
    frame.meshes.push_back(
        {shipped("projectile_bullet"), turned(at({-1.0f, 2.6f, 5.0f}), 60.0f, {0, 1, 0}), glm::vec4(1.0f)});
    frame.meshes.push_back(
        {shipped("projectile_rocket"), turned(at({0.0f, 2.6f, 5.0f}), 60.0f, {0, 1, 0}), glm::vec4(1.0f)});
    frame.meshes.push_back(
        {shipped("projectile_shuriken"), turned(at({1.0f, 2.6f, 5.0f}), 20.0f, {0, 1, 0}), glm::vec4(1.0f)});
    frame.meshes.push_back(
        {shipped("key_half_up"), turned(at({2.0f, 2.6f, 5.0f}), 20.0f, {0, 1, 0}), glm::vec4(1.0f)});
    addUi(frame, widthPx, heightPx, "关卡 12", 0.8f, "");
    const ReferenceCanvas canvas(widthPx, heightPx);
    frame.ui.push_back(UiImage{canvas.toScreen({240, 120, 600, 150}), palette::kUiButton, 1.0f,
                               FillMethod::Horizontal, 0, ImageType::Simple, std::nullopt});
    frame.ui.push_back(UiText{
        canvas.toScreen({240, 120, 600, 150}), "下一关 Next", 70.0f * canvas.scale(), palette::kUiText, {}});
    return frame;
}

RenderFrame midRunFrame(int widthPx, int heightPx) {
    RenderFrame frame;
    frame.env = levelEnvironment();
    frame.camera = riderCamera(0.0f);
    addRoute(frame);
    // Parallel to kEnemyMeshes and places: entry i of all three describes the same enemy, so
    // reorder them together.
    const glm::vec4 colors[5] = {palette::kSwordsman, palette::kShieldBearer, palette::kGunman,
                                 palette::kBazooka, palette::kShurikenThrower};
    const glm::vec3 places[5] = {{-1.4f, 0.0f, 9.0f},
                                 {1.8f, 0.0f, 13.0f},
                                 {-2.6f, 0.0f, 19.0f},
                                 {2.8f, 0.0f, 25.0f},
                                 {-0.5f, 0.0f, 31.0f}};
    for (int i = 0; i < 5; ++i) {
        // The turn grows with the sideways offset: x = -1.4 gives 191.2 degrees and x = 2.8 gives
        // 157.6.
        const float yaw = 180.0f - places[i].x * 8.0f;  // facing the rider
        frame.meshes.push_back({detailedEnemy(kEnemyMeshes[i], colors[i]),
                                turned(at(places[i]), yaw, {0, 1, 0}), glm::vec4(1.0f)});
    }
    frame.meshes.push_back(
        {shipped("projectile_bullet"), turned(at({-0.9f, 1.5f, 6.0f}), 180.0f, {0, 1, 0}), glm::vec4(1.0f)});
    addSword(frame, frame.camera, -40.0f);
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        // The sparks surround the first enemy at x = -1.4, at z = 8.7 so that they sit just in
        // front of its centre at z = 9.
        frame.particles.push_back({{-1.4f + std::cos(a) * 0.6f * jitter(i), 1.3f + std::sin(a) * 0.5f, 8.7f},
                                   0.05f + 0.05f * jitter(i + 7),
                                   i % 3 == 0 ? palette::kHitFlash : palette::kSpark});
    }
    addUi(frame, widthPx, heightPx, "关卡 1", 0.35f, "");
    return frame;
}

RenderFrame hundredPiecesFrame(int widthPx, int heightPx) {
    RenderFrame frame;
    frame.env = levelEnvironment();
    frame.camera = riderCamera(0.0f);
    addRoute(frame);
    const glm::vec4 colors[5] = {palette::kSwordsman, palette::kShieldBearer, palette::kGunman,
                                 palette::kBazooka, palette::kShurikenThrower};
    for (int i = 0; i < 100; ++i) {
        // A rounded chunk (320 triangles) cut flat, its cut face capped in the cut colour.
        MeshBuilder piece;
        const glm::vec4 color = colors[i % 5];
        piece.icosphere(glm::scale(glm::mat4(1.0f), {1.0f, 0.55f, 1.0f}), 0.22f, 2, color);
        piece.prism(at({0.0f, 0.1f, 0.0f}), 10, 0.21f, 0.21f, 0.03f, palette::kCutFace);
        const float a = static_cast<float>(i) * 2.39996f;  // golden-angle spiral
        // The square root offsets the growth of area with radius, so pieces do not crowd the
        // middle: i = 0 gives 0.4, i = 25 gives 1.5 and i = 99 about 2.59.
        const float r = 0.4f + 2.2f * std::sqrt(static_cast<float>(i) / 100.0f);
        const glm::vec3 p{std::cos(a) * r, 1.4f + std::sin(a) * r * 0.6f, 6.0f + jitter(i) * 6.0f};
        // Tilts the piece by -60 to 60 degrees about X first, then turns it to any heading about
        // Y.
        const glm::mat4 m = turned(turned(at(p), jitter(i + 1) * 360.0f, {0, 1, 0}),
                                   jitter(i + 2) * 120.0f - 60.0f, {1, 0, 0});
        // build() runs once per piece, unlike the shared props in addRoute. The other instances
        // leave the role at its default; these are marked as pieces.
        frame.meshes.push_back({piece.build(), m, glm::vec4(1.0f), MeshRole::Piece});
    }
    addSword(frame, frame.camera, 30.0f);
    for (int i = 0; i < 60; ++i) {
        const float a = static_cast<float>(i) * 0.9f;
        frame.particles.push_back({{std::cos(a) * 1.5f * jitter(i), 1.4f + std::sin(a) * jitter(i + 3), 7.0f},
                                   0.06f + 0.06f * jitter(i + 5),
                                   i % 2 == 0 ? palette::kSpark : palette::kHitFlash});
    }
    addUi(frame, widthPx, heightPx, "关卡 1", 0.6f, "连击 x5");
    return frame;
}

}  // namespace rb::bench
