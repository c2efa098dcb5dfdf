#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/mesh/MeshData.h"
#include "platform/render/Ribbon.h"

namespace rb {

// Everything the renderer draws in one frame, as plain data. The world is left-handed: +X right, +Y up,
// +Z forward; the renderer converts to GL's conventions itself.

// The camera looks along rotation * +Z with rotation * +Y up.
struct RenderCamera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float verticalFovDeg = 60.0f;
    float nearPlane = 0.1f;
    float farPlane = 300.0f;
};

// How a mesh is kept on the GPU. A Model is one mesh placed many times (an enemy kind, a prop): it gets
// buffers of its own and is drawn instanced. A Piece is a mesh placed once and soon gone (a sliced
// piece): it is suballocated in the shared piece pool, and every piece of a frame is drawn together in
// one call (or a few), whatever its colours.
enum class MeshRole { Model, Piece };

// One placed mesh. Many instances may share one MeshData; the renderer caches what it derives from a
// MeshData by its address and notices when the last owner lets it go. A MeshData is never changed once
// it is drawn: build a new one instead (the slicer does).
struct MeshInstance {
    std::shared_ptr<const MeshData> mesh;
    glm::mat4 localToWorld{1.0f};
    glm::vec4 tint{1.0f};             // multiplies the mesh's vertex and material colours
    MeshRole role = MeshRole::Model;  // settled the first time the MeshData is drawn
};

// A camera-facing square of side `size` world units centred on `position`, drawn as a round dot; with a
// `stretch`, drawn out along its motion across the view into a streak `stretch` seconds of it longer.
// `additive`: its colour times its alpha is added to what lies behind (a spark that glows).
struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 color{1.0f};
    glm::vec3 velocity{0.0f};  // world units per second
    float stretch = 0.0f;      // seconds
    bool additive = false;
};

// Screen rectangle in pixels, origin at the bottom-left corner of the window, y up.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// How a picture covers its rectangle: stretched whole (Simple), or nine-sliced (Sliced): the corners
// keep their size (the sheet's border times borderScale) and the edges and the middle stretch, so a
// rounded panel keeps its radius at any size.
enum class ImageType { Simple, Sliced };

// A picture of the sprite sheet as the renderer samples it.
struct UiSprite {
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // left, top, right, bottom in 0..1 of the sheet (rows down)
    glm::vec2 sizePx{1.0f};                // the picture's size in sheet pixels
    glm::vec4 border{0.0f};                // left, bottom, right, top, in sheet pixels
    float borderScale = 1.0f;              // screen pixels per sheet pixel of the border
};

// Fill origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top; Radial360 0 = bottom,
// 1 = right, 2 = top, 3 = left, sweeping clockwise from there. A sliced picture fills Horizontal and
// Vertical by shrinking its rectangle (its rounded ends stay whole); everything else crops the picture.
struct UiImage {
    UiRect rect;
    glm::vec4 color{1.0f};    // multiplies the picture (tint); a plain rectangle without one
    float fillAmount = 1.0f;  // clamped to 0..1 when drawn
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    ImageType type = ImageType::Simple;
    std::optional<UiSprite> sprite;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlign {
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
};

// A label laid out inside `rect`; '\n' starts a new line. Invalid UTF-8 bytes show as U+FFFD.
struct UiText {
    UiRect rect;
    std::string utf8;
    float pixelSize = 32.0f;  // font size: the em square in pixels (a CJK character is about this wide)
    glm::vec4 color{1.0f};
    TextAlign align;
    // With alpha above 0, a copy in this colour is drawn first, offset down-right by pixelSize / 16, so
    // the label stays legible over a busy 3D view.
    glm::vec4 shadowColor{0.0f};
    // With alpha above 0, the label is ringed in this colour, outlineWidth pixels wide.
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 0.0f;
    bool wrap = false;  // break lines that are wider than the rectangle (between words, or CJK characters)
    bool clip = false;  // cut what lies outside the rectangle
};

using UiCommand = std::variant<UiImage, UiText>;

// Sky gradient, fog, sun and ground. The light direction is the way the light travels (from the sun
// into the scene); fog blends linearly by distance from the camera between fogStart and fogEnd.
struct Environment {
    glm::vec3 skyTop{0.2f, 0.5f, 0.9f};
    glm::vec3 skyHorizon{0.7f, 0.85f, 1.0f};
    glm::vec3 fogColor{0.7f, 0.85f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 150.0f;
    glm::vec3 lightDirection{-0.4f, -1.0f, 0.6f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.35f};
    bool groundEnabled = true;  // an endless-looking plane at groundHeight
    float groundHeight = 0.0f;
    glm::vec3 groundColor{0.4f, 0.8f, 0.3f};
};

struct RenderFrame {
    RenderCamera camera;
    Environment env;
    std::vector<MeshInstance> meshes;
    std::vector<ParticleInstance> particles;
    std::vector<Ribbon> ribbons;  // blade trails
    std::vector<UiCommand> ui;    // in draw order: the last one is on top
};

}  // namespace rb
