#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// 8-bit RGBA pixels, rows from the top of the picture down, no padding between rows.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t offset(int x, int yFromTop) const {
        return (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               4u;
    }
    // Colour at (x, row from top) in 0..1.
    glm::vec4 at(int x, int yFromTop) const {
        const std::size_t o = offset(x, yFromTop);
        return glm::vec4(pixels[o], pixels[o + 1], pixels[o + 2], pixels[o + 3]) / 255.0f;
    }
};

}  // namespace rb
