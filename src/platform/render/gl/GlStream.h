#pragma once

#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/gl/GlFunctions.h"

namespace rb {

// Uploads this frame's triangles into a streaming buffer and draws them with one call.
template <class Vertex>
void streamTriangles(const GlFunctions& gl, GLuint vao, GLuint buffer, const std::vector<Vertex>& vertices,
                     FrameStats& stats) {
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                  GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    gl.BindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(vertices.size() / 3);
}

}  // namespace rb
