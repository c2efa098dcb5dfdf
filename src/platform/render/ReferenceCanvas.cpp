/*
 * Derives one scale from the window size and uses it for both axes, so shapes keep their
 * proportions.
 */
#include "platform/render/ReferenceCanvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace rb {

ReferenceCanvas::ReferenceCanvas(int windowWidth, int windowHeight, float match) {
    assert(windowWidth > 0 && windowHeight > 0 && "window size must be positive");
    match = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(static_cast<float>(windowWidth) / kWidth);
    const float logHeight = std::log2(static_cast<float>(windowHeight) / kHeight);
    // A 2160 x 1920 window has logs 1 and 0; match 0.5 gives 2^0.5, about 1.41, and a canvas of
    // about 1527 x 1358.
    scale_ = std::exp2(logWidth + (logHeight - logWidth) * match);
    size_ = glm::vec2(static_cast<float>(windowWidth), static_cast<float>(windowHeight)) / scale_;
}

UiRect ReferenceCanvas::toScreen(const UiRect& r) const {
    return {r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_};
}

}  // namespace rb
