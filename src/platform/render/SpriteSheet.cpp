/*
 * Loads the sprite index and its picture into one sheet and looks sprites up by name. The index is
 * parsed first, then the picture is decoded, because each rectangle is checked against the decoded
 * size. The first failure sets the error and returns null, dropping the half-built sheet. The
 * stb_image implementation is compiled here, so no other source file may define it as well.
 */
#include "platform/render/SpriteSheet.h"

#include <limits>

#include <nlohmann/json.hpp>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "platform/files/AssetFile.h"

namespace rb {

namespace {

// Needs exactly n integers; a number written as 1.0 is refused. On failure `out` may already be
// partly filled.
bool readInts(const nlohmann::json& j, std::size_t n, int* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number_integer()) return false;
        out[i] = j[i].get<int>();
    }
    return true;
}

}  // namespace

std::shared_ptr<const SpriteSheet> SpriteSheet::load(const std::filesystem::path& dir, std::string& error) {
    const std::filesystem::path indexFile = dir / "sprites.json";
    const std::filesystem::path pictureFile = dir / "sprites.png";
    const AssetRead index = readAssetFile(indexFile);
    if (!index.ok()) {
        error = "sprite sheet: cannot open " + indexFile.string();
        return nullptr;
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    const nlohmann::json j = nlohmann::json::parse(index.bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
        error = "sprite sheet: " + indexFile.string() + " is not a sprite index";
        return nullptr;
    }
    auto sheet = std::make_shared<SpriteSheet>();
    int w = 0, h = 0, channels = 0;
    // stb_image takes the length as an int, hence the int maximum passed here.
    const AssetRead picture = readAssetFile(pictureFile, std::numeric_limits<int>::max());
    if (!picture.ok()) {
        error = "sprite sheet: cannot read " + pictureFile.string() + ": " + picture.why;
        return nullptr;
    }
    // The final 4 forces RGBA output whatever the file holds; `channels` only receives the file's
    // own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(picture.bytes.data()),
                                            static_cast<int>(picture.bytes.size()), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        error = "sprite sheet: cannot read " + pictureFile.string() + ": " + stbi_failure_reason();
        return nullptr;
    }
    sheet->image_.width = w;
    sheet->image_.height = h;
    // Widened before multiplying, so the byte count is not computed in int.
    sheet->image_.pixels.assign(pixels,
                                pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(pixels);

    for (auto it = j["sprites"].begin(); it != j["sprites"].end(); ++it) {
        Sprite s;
        s.name = it.key();
        int r[4] = {0, 0, 0, 0};
        if (!it.value().is_object() || !it.value().contains("rect") || !readInts(it.value()["rect"], 4, r)) {
            error = "sprite sheet: sprite \"" + s.name + "\" needs \"rect\": [x, y, w, h]";
            return nullptr;
        }
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > w || r[1] + r[3] > h) {
            error = "sprite sheet: sprite \"" + s.name + "\" lies outside the picture";
            return nullptr;
        }
        s.rect = glm::ivec4(r[0], r[1], r[2], r[3]);
        if (it.value().contains("border")) {
            int b[4] = {0, 0, 0, 0};
            // Entries 0 and 2 share the width, 1 and 3 the height. A sprite 10 wide accepts 5 and
            // 5, which leaves no middle, but not 6 and 5.
            if (!readInts(it.value()["border"], 4, b) || b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0 ||
                b[0] + b[2] > r[2] || b[1] + b[3] > r[3]) {
                error = "sprite sheet: sprite \"" + s.name + "\" has a border that does not fit it";
                return nullptr;
            }
            s.border = glm::vec4(b[0], b[1], b[2], b[3]);
        }
        sheet->sprites_.emplace(s.name, s);
    }
    return sheet;
}

// The pointer leads into the sheet's own map, so it is valid only while the sheet lives.
const Sprite* SpriteSheet::find(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace rb
