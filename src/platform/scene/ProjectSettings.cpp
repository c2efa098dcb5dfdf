/*
 * Reads the project settings from a JSON file over a set of built-in defaults. load parses the
 * text first and then applies each field that is present, with readHost doing the same for the
 * nested host block. A wrong type or value is thrown as an exception and turned into one error
 * message naming the file.
 */
#include "platform/scene/ProjectSettings.h"

#include <nlohmann/json.hpp>

#include "platform/files/AssetFile.h"

namespace rb {

namespace {
void readHost(const nlohmann::json& j, HostSettings& h) {
    if (!j.is_object()) throw std::runtime_error("host: expected an object");
    if (j.contains("supportUser")) h.supportUser = j.at("supportUser").get<std::string>();
    if (j.contains("mailDomain")) h.mailDomain = j.at("mailDomain").get<std::string>();
    if (j.contains("unavailable")) h.unavailable = j.at("unavailable").get<std::vector<std::string>>();
    if (j.contains("rewardVideoSeconds")) h.rewardVideoSeconds = j.at("rewardVideoSeconds").get<float>();
    if (j.contains("interstitialSeconds")) h.interstitialSeconds = j.at("interstitialSeconds").get<float>();
    // Checked after both reads, so absent fields pass with their defaults of 5 and 1.5 seconds.
    // The negated comparison refuses zero, negative values and NaN.
    if (!(h.rewardVideoSeconds > 0.0f) || !(h.interstitialSeconds > 0.0f))
        throw std::runtime_error("host: rewardVideoSeconds and interstitialSeconds must be positive");
}
}  // namespace

ProjectSettings ProjectSettings::load(const std::filesystem::path& file, std::string& error) {
    ProjectSettings s;
    AssetRead read = readAssetFile(file);
    // `error` is not touched here, nor cleared on success, so the caller should pass it in empty.
    if (read.fault == AssetRead::Fault::Missing) return s;
    if (!read.ok()) {
        error = file.string() + ": cannot read the file";
        return s;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(read.bytes);
    } catch (const nlohmann::json::exception& e) {
        error = file.string() + ": malformed JSON: " + e.what();
        return s;
    }
    // A fault can come after some fields were stored in s, for instance a good gravity followed by
    // a bad debrisLifetime. Returning this untouched copy keeps such a mix from getting out.
    const ProjectSettings defaults;
    try {
        if (j.contains("gravity")) {
            const auto& g = j.at("gravity");
            if (!g.is_array() || g.size() != 3) throw std::runtime_error("gravity: expected [x, y, z]");
            s.gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
        }
        if (j.contains("fontPath")) {
            // A relative path is in the asset folder, beside this file.
            const std::filesystem::path font = j.at("fontPath").get<std::string>();
            // With the file assets/project.json, "fonts/a.otf" becomes "assets/fonts/a.otf".
            s.fontPath = font.is_relative() ? (file.parent_path() / font).string() : font.string();
        }
        if (j.contains("debrisLifetime")) s.debrisLifetime = j.at("debrisLifetime").get<float>();
        if (j.contains("host")) readHost(j.at("host"), s.host);
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return defaults;
    }
    return s;
}

}  // namespace rb
