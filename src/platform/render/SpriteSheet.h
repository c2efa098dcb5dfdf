#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/RgbaImage.h"

namespace rb {

// One picture of the sheet: its rectangle in sheet pixels (top-left origin, rows down) and, for pictures
// drawn nine-sliced, the widths of the border that keeps its size (left, bottom, right, top).
struct Sprite {
    std::string name;
    glm::ivec4 rect{0};      // x, y, width, height
    glm::vec4 border{0.0f};  // left, bottom, right, top, in sheet pixels
    bool sliced() const { return border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f; }
};

// The UI pictures: one RGBA sheet (sprites.png, straight alpha) and its index (sprites.json),
//   {"size": [w, h], "sprites": {"panel": {"rect": [x, y, w, h], "border": [l, b, r, t]}, ...}}
// made by tools/make_ui_art. Loaded once; a missing or malformed sheet is an error the callers report.
class SpriteSheet {
  public:
    // Reads <dir>/sprites.json and <dir>/sprites.png. Null and `error` on failure.
    static std::shared_ptr<const SpriteSheet> load(const std::filesystem::path& dir, std::string& error);

    const Sprite* find(const std::string& name) const;
    const RgbaImage& image() const { return image_; }
    const std::map<std::string, Sprite>& sprites() const { return sprites_; }
    glm::vec2 size() const { return glm::vec2(image_.width, image_.height); }

  private:
    RgbaImage image_;
    std::map<std::string, Sprite> sprites_;
};

}  // namespace rb
