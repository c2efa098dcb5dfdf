#pragma once

#include <cstddef>
#include <string>

namespace rb::shaders {

// Shader bodies shared by OpenGL 3.3 core and OpenGL ES 3.0 (GlProgram prepends the version line).
// Attribute locations are fixed here and used by the passes.
namespace attribute {
inline constexpr unsigned kPosition = 0;
inline constexpr unsigned kColor = 2;
inline constexpr unsigned kModel0 = 3;  // 3..6: the instance's model matrix columns
inline constexpr unsigned kTint = 7;
inline constexpr unsigned kSlot = 8;    // pooled pieces: the piece's row in the slot table
inline constexpr unsigned kCorner = 1;  // particles: quad corner in -1..1
inline constexpr unsigned kUv = 1;      // UI: atlas coordinates
inline constexpr unsigned kPage = 3;    // UI: 0 glyph atlas, 1 sprite sheet
}  // namespace attribute

std::string meshVertex();
// `slots`: the size of the slot table (its uniform block holds four vec4s a slot); `ownMatrix`: the
// variant that draws one piece with its matrix and tint as plain uniforms.
std::string pieceVertex(std::size_t slots, bool ownMatrix);
std::string meshFragment();
std::string skyVertex();
std::string skyFragment();
std::string groundVertex();
std::string groundFragment();
std::string particleVertex();
std::string particleFragment();
std::string uiVertex();
std::string uiFragment();
// A picture drawn whole over the viewport (a frame shown scaled).
std::string pictureVertex();
std::string pictureFragment();

}  // namespace rb::shaders
