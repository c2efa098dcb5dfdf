#pragma once

#include <cstddef>
#include <string>

// Types, constants and prototypes only: every entry point is called through GlFunctions, loaded from the
// context at run time, so nothing links against a GL library.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL2/SDL_opengl.h>

namespace rb {

class GlContext;

// A byte offset into the bound buffer, as the pointer argument GL takes for it.
inline const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// The GL 3.3 core / GLES 3.0 subset the renderer uses (both APIs share these names and signatures).
// clang-format off
#define RB_GL_FUNCTIONS(X) \
    X(ActiveTexture) \
    X(AttachShader) \
    X(BindBuffer) \
    X(BindBufferBase) \
    X(BindFramebuffer) \
    X(BindRenderbuffer) \
    X(BindTexture) \
    X(BindVertexArray) \
    X(BlendFuncSeparate) \
    X(BlitFramebuffer) \
    X(BufferData) \
    X(BufferSubData) \
    X(CheckFramebufferStatus) \
    X(Clear) \
    X(ClearColor) \
    X(CompileShader) \
    X(CopyBufferSubData) \
    X(CreateProgram) \
    X(CreateShader) \
    X(CullFace) \
    X(DeleteBuffers) \
    X(DeleteFramebuffers) \
    X(DeleteProgram) \
    X(DeleteRenderbuffers) \
    X(DeleteShader) \
    X(DeleteTextures) \
    X(DeleteVertexArrays) \
    X(DepthFunc) \
    X(DepthMask) \
    X(Disable) \
    X(DisableVertexAttribArray) \
    X(DrawArrays) \
    X(DrawArraysInstanced) \
    X(DrawElementsInstanced) \
    X(DrawRangeElements) \
    X(Enable) \
    X(EnableVertexAttribArray) \
    X(Finish) \
    X(Flush) \
    X(FramebufferRenderbuffer) \
    X(FramebufferTexture2D) \
    X(FrontFace) \
    X(GenBuffers) \
    X(GenFramebuffers) \
    X(GenRenderbuffers) \
    X(GenTextures) \
    X(GenVertexArrays) \
    X(GetError) \
    X(GetIntegerv) \
    X(GetProgramInfoLog) \
    X(GetProgramiv) \
    X(GetShaderInfoLog) \
    X(GetShaderiv) \
    X(GetUniformBlockIndex) \
    X(GetUniformLocation) \
    X(LinkProgram) \
    X(PixelStorei) \
    X(ReadPixels) \
    X(RenderbufferStorageMultisample) \
    X(ShaderSource) \
    X(TexImage2D) \
    X(TexParameteri) \
    X(Uniform1f) \
    X(Uniform1i) \
    X(Uniform2f) \
    X(Uniform3fv) \
    X(Uniform4fv) \
    X(UniformBlockBinding) \
    X(UniformMatrix4fv) \
    X(UseProgram) \
    X(VertexAttrib4f) \
    X(VertexAttribDivisor) \
    X(VertexAttribIPointer) \
    X(VertexAttribPointer) \
    X(Viewport)
// clang-format on

// Function table filled from SDL_GL_GetProcAddress. Call as gl.Clear(...).
struct GlFunctions {
#define RB_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    RB_GL_FUNCTIONS(RB_GL_MEMBER)
#undef RB_GL_MEMBER

    // Fills every entry from the current context. False, naming the missing functions, if any is absent.
    bool load(const GlContext& context, std::string& error);
};

}  // namespace rb
