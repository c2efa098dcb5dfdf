/*
 * Makes and frees the GL objects of a streamed pass and describes its vertex layout; the two
 * attribute methods act on whatever array and buffer are bound, so they belong between build() and
 * the unbinding of the array.
 */
#include "platform/render/gl/GlStreamedProgram.h"

namespace rb {

bool GlStreamedProgram::build(const GlFunctions& gl, GlApi api, const char* name,
                              const std::string& vertexSource, const std::string& fragmentSource,
                              std::string& error) {
    if (!program.build(gl, api, name, vertexSource, fragmentSource, error)) return false;
    uniforms.locate(gl, program);
    gl.GenVertexArrays(1, &vao);
    gl.GenBuffers(1, &buffer);
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    return true;
}

void GlStreamedProgram::destroy(const GlFunctions& gl) {
    if (buffer != 0) gl.DeleteBuffers(1, &buffer);
    if (vao != 0) gl.DeleteVertexArrays(1, &vao);
    // Zeroed names make a second destroy() skip both deletions.
    buffer = vao = 0;
    program.destroy(gl);
}

void GlStreamedProgram::floats(const GlFunctions& gl, GLuint location, GLint count, GLsizei stride,
                               std::size_t offset) const {
    gl.EnableVertexAttribArray(location);
    gl.VertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, stride, byteOffset(offset));
}

void GlStreamedProgram::colorBytes(const GlFunctions& gl, GLuint location, GLsizei stride,
                                   std::size_t offset) const {
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0 and 51 as 0.2.
    gl.EnableVertexAttribArray(location);
    gl.VertexAttribPointer(location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offset));
}

}  // namespace rb
