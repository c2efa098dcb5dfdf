#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// What the simulated host activity answers, and the support mail domain the e-mail label shows.
struct HostSettings {
    std::string supportUser = "support";  // the support address's part before the at-sign
    std::string mailDomain = "railblade.example";
    // Availability requests ("SetEmail", "SetMoreGame", "SetPolicy", "SetZhuxiao") the host answers "-1".
    std::vector<std::string> unavailable;
    float rewardVideoSeconds = 5.0f;   // a reward video's length in the window
    float interstitialSeconds = 1.5f;  // how long an interstitial card stays
};

// Project-wide settings from assets/project.json; every field is optional and has the default below.
struct ProjectSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::string fontPath = RAILBLADE_ASSET_DIR "/fonts/NotoSansCJKsc-Subset.otf";  // relative: to assets/
    float debrisLifetime = 4.0f;  // seconds of game time before sliced pieces are removed
    HostSettings host;

    // Reads the file; a missing file gives the defaults. A malformed one gives the defaults and `error`.
    static ProjectSettings load(const std::filesystem::path& file, std::string& error);
};

}  // namespace rb
