#pragma once

#include <string>

#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlSceneUniforms.h"

namespace rb {

// What the blended passes (particles, ribbons) share: a program with the scene uniforms, and one vertex
// buffer streamed anew every frame with its vertex array.
struct GlStreamedProgram {
    GlProgram program;
    GlSceneUniforms uniforms;
    GLuint vao = 0;
    GLuint buffer = 0;

    // Builds the program and makes the buffer and array, leaving both bound so that the caller can lay
    // out its attributes (then unbind the array).
    bool build(const GlFunctions& gl, GlApi api, const char* name, const std::string& vertexSource,
               const std::string& fragmentSource, std::string& error);
    void destroy(const GlFunctions& gl);
    // A float attribute at `offset` bytes into each vertex of `stride` bytes.
    void floats(const GlFunctions& gl, GLuint location, GLint count, GLsizei stride,
                std::size_t offset) const;
    // Four bytes at `offset`, read as 0..1.
    void colorBytes(const GlFunctions& gl, GLuint location, GLsizei stride, std::size_t offset) const;
};

}  // namespace rb
