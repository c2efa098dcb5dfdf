/*
 * Counts the triangles sent since the last flush; outside a pipelined frame both methods do
 * nothing.
 */
#include "platform/render/gl/GlFramePacing.h"

namespace rb {

bool softwareRasteriser(std::string_view glDescription) {
    return glDescription.find("llvmpipe") != std::string_view::npos;
}

void GlFramePacing::sent(const GlFunctions& gl, std::size_t triangles, FrameStats& stats) {
    if (!pipelined_) return;
    pending_ += triangles;
    // Nothing is carried over: 10000 and then 7000 triangles flush together at 17000.
    if (pending_ >= kChunkTriangles) handOver(gl, stats);
}

void GlFramePacing::handOver(const GlFunctions& gl, FrameStats& stats) {
    if (!pipelined_ || pending_ == 0) return;
    gl.Flush();
    ++stats.handOvers;
    pending_ = 0;
}

}  // namespace rb
