#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace rb {

// Project-wide settings from assets/project.json; every field is optional and has the default below.
struct ProjectSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::string fontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    float debrisLifetime = 4.0f;  // seconds of game time before sliced pieces are removed

    // Reads the file; a missing file gives the defaults. A malformed one gives the defaults and `error`.
    static ProjectSettings load(const std::filesystem::path& file, std::string& error);
};

}  // namespace rb
