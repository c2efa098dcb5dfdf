#pragma once

#include <cstddef>
#include <string_view>

#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFunctions.h"

namespace rb {

// How a frame's draw calls are handed to the driver.
enum class FramePacing {
    // Pipelined on a software rasteriser (Mesa's llvmpipe), NearFirst on a GPU.
    Auto,
    // Meshes, then the ground, then the sky, handed over together when the frame ends: what a GPU wants,
    // since the depth test rejects the hidden ground and sky before they are shaded.
    NearFirst,
    // The sky and the ground first, then the meshes, each chunk of a few thousand triangles handed over
    // as soon as it is sent. A software rasteriser sets up and bins triangles on the calling thread and
    // shades them on its raster threads only once they are handed over; this way its raster threads
    // shade the backdrop and each chunk while the calling thread sets up the next, instead of waiting
    // for the whole frame. The picture is the same but for pixels where two surfaces tie in depth.
    Pipelined,
};

// Whether `glDescription` (GlContext::description()) names a renderer that wants FramePacing::Pipelined.
bool softwareRasteriser(std::string_view glDescription);

// The hand-overs of one frame: the passes report each call's triangles, and in a pipelined frame a
// flush follows once a chunk's worth has been sent since the last one.
class GlFramePacing {
  public:
    static constexpr std::size_t kChunkTriangles = 16384;

    void beginFrame(bool pipelined) {
        pipelined_ = pipelined;
        pending_ = 0;
    }
    bool pipelined() const { return pipelined_; }
    // The most triangles one call should send: longer runs are split so that their chunks can be handed
    // over one by one.
    std::size_t callTriangles() const { return pipelined_ ? kChunkTriangles : static_cast<std::size_t>(-1); }
    // `triangles` were just sent.
    void sent(const GlFunctions& gl, std::size_t triangles, FrameStats& stats);
    // Hands over whatever was sent since the last flush.
    void handOver(const GlFunctions& gl, FrameStats& stats);

  private:
    bool pipelined_ = false;
    std::size_t pending_ = 0;
};

}  // namespace rb
