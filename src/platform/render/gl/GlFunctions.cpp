/*
 * Looks up each listed entry point under its gl-prefixed name and gathers those that come back
 * null, so that a single error message names them all.
 */
#include "platform/render/gl/GlFunctions.h"

#include "platform/render/sdl/GlContext.h"

namespace rb {

bool GlFunctions::load(const GlContext& context, std::string& error) {
    std::string missing;
#define RB_GL_LOAD(name)                                                      \
    name = reinterpret_cast<decltype(name)>(context.procAddress("gl" #name)); \
    if (name == nullptr) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    RB_GL_FUNCTIONS(RB_GL_LOAD)
#undef RB_GL_LOAD
    if (!missing.empty()) {
        error = "the GL driver lacks " + missing;
        return false;
    }
    return true;
}

}  // namespace rb
