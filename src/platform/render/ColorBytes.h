#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rb {

// A colour channel in 0..1 (clamped) as the byte a vertex carries.
inline std::uint8_t unorm8(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace rb
