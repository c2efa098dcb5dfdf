/*
 * Turns a vertex and a fragment source into a linked GL program and looks up its uniforms. build()
 * puts the prefix chosen for the API and stage before each source, compiles both, links them and
 * keeps the program's id only once the link has succeeded. A step that fails puts the driver's log
 * in the error text and deletes the GL objects made so far.
 */
#include "platform/render/gl/GlProgram.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace rb {
namespace {

// The reported length counts the closing zero and is 0 when there is no log. The buffer holds at
// least one zero byte, so an empty log gives an empty string.
std::string shaderLog(const GlFunctions& gl, GLuint shader) {
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string programLog(const GlFunctions& gl, GLuint program) {
    GLint length = 0;
    gl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    gl.GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, with `log` filled and the shader already deleted, so the caller has only a
// non-zero result to delete.
GLuint compile(const GlFunctions& gl, GLenum stage, const std::string& source, std::string& log) {
    const GLuint shader = gl.CreateShader(stage);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log = shaderLog(gl, shader);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

const char* shaderPrefix(GlApi api, GLenum stage) {
    switch (api) {
        case GlApi::DesktopCore33:
            return "#version 330 core\n";
        case GlApi::Es30: {
            static const char* kHigh = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
            static const char* kMedium =
                "#version 300 es\nprecision mediump float;\nprecision mediump int;\n";
            if (stage != GL_FRAGMENT_SHADER) return kHigh;
            const char* asked = std::getenv("RAILBLADE_FRAGMENT_PRECISION");
            return asked != nullptr && std::string_view(asked) == "highp" ? kHigh : kMedium;
        }
    }
    return "";
}

bool GlProgram::build(const GlFunctions& gl, GlApi api, const char* name, const std::string& vertexSource,
                      const std::string& fragmentSource, std::string& error) {
    std::string log;
    const GLuint vs = compile(gl, GL_VERTEX_SHADER, shaderPrefix(api, GL_VERTEX_SHADER) + vertexSource, log);
    if (vs == 0) {
        error = std::string("the ") + name + " vertex shader does not compile: " + log;
        return false;
    }
    const GLuint fs =
        compile(gl, GL_FRAGMENT_SHADER, shaderPrefix(api, GL_FRAGMENT_SHADER) + fragmentSource, log);
    if (fs == 0) {
        gl.DeleteShader(vs);
        error = std::string("the ") + name + " fragment shader does not compile: " + log;
        return false;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does, so a failed
    // link has just the program to delete.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string("the ") + name + " program does not link: " + programLog(gl, program);
        gl.DeleteProgram(program);
        return false;
    }
    // Set last: a failed build leaves the id as it was.
    id_ = program;
    return true;
}

void GlProgram::destroy(const GlFunctions& gl) {
    // Clearing the id lets destroy() run again without harm.
    if (id_ != 0) gl.DeleteProgram(id_);
    id_ = 0;
}

GLint GlProgram::uniform(const GlFunctions& gl, const char* name) const {
    return gl.GetUniformLocation(id_, name);
}

}  // namespace rb
