#pragma once

#include <cstdint>
#include <string>

#include "platform/render/RenderFrame.h"
#include "platform/render/RgbaImage.h"

namespace rb {

class GlContext;

// What the last draw() cost.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshUploads =
        0;              // meshes sent to the GPU in this frame: each is sent once, the first time it is drawn
    int handOvers = 0;  // flushes in the middle of the frame (GL: FramePacing::Pipelined)
};

// Draws a RenderFrame into the current window or offscreen surface. Backends live beside this interface
// (gl/). All calls come from the thread that owns the GL context.
class Renderer {
  public:
    virtual ~Renderer() = default;

    // Loads GL functions, compiles shaders and opens the font. Returns false with a message in `error`
    // when any of that fails; the renderer is then unusable.
    virtual bool init(GlContext& context, std::string& error) = 0;

    // Renders one frame into a widthPx x heightPx viewport. Does not present it: the caller swaps.
    virtual void draw(const RenderFrame& frame, int widthPx, int heightPx) = 0;

    // Readies what drawing `frame` will need, without showing anything: meshes sent, text laid out, and
    // whatever the driver builds on a program's first use in a state built then (a scene that was just
    // loaded: its first drawn frame then costs what a steady one does). What the surface shows and
    // readPixels() returns are left as they were.
    virtual void prepare(const RenderFrame& frame, int widthPx, int heightPx) = 0;

    // A surface of another size than the frames: each frame is drawn at its own size into a picture of
    // its own, then shown scaled to fit the surface's `surfacePx`, keeping its aspect, between black
    // bars; readPixels() then gives the surface's picture. {0, 0} (the default): frames draw straight
    // onto the surface.
    virtual void setSurfaceSize(glm::ivec2 surfacePx) = 0;

    virtual FrameStats lastFrameStats() const = 0;

    // The pixels of the last drawn frame (call before presenting).
    virtual RgbaImage readPixels() const = 0;
    // The size of what readPixels() returns.
    virtual glm::ivec2 pictureSize() const = 0;
    // Rows [top, top + count) of the same picture (row 0 at the top), top row first, into `out` (count
    // rows of pictureSize().x * 4 bytes): a large picture read a band at a time. False when the band
    // lies outside the picture.
    virtual bool readRows(int top, int count, std::uint8_t* out) const = 0;

    // Blocks until the GPU has finished the frame (benchmarks).
    virtual void finish() = 0;
};

}  // namespace rb
