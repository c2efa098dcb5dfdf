/*
 * Computes how many screen pixels one reference unit covers. Registered fields can be filled
 * without passing through the setters, so the values are checked again where they are used.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void Canvas::registerType(TypeRegistry& registry) {
    registry.add<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution_)
        .field("screenMatchMode", &Canvas::mode_)
        .field("matchWidthOrHeight", &Canvas::match_)
        .field("sortOrder", &Canvas::sortOrder_);
}

std::string_view enumName(ScreenMatchMode mode) {
    switch (mode) {
        case ScreenMatchMode::MatchWidthOrHeight:
            return "MatchWidthOrHeight";
        case ScreenMatchMode::Expand:
            return "Expand";
        case ScreenMatchMode::Shrink:
            return "Shrink";
    }
    // The empty name marks a value outside the enum, and screenMatchMode relies on it. A new mode
    // without a case here would read as MatchWidthOrHeight.
    return "";
}

ScreenMatchMode Canvas::screenMatchMode() const {
    return enumName(mode_).empty() ? ScreenMatchMode::MatchWidthOrHeight : mode_;
}

void Canvas::setReferenceResolution(glm::vec2 resolution) {
    assert(resolution.x > 0.0f && resolution.y > 0.0f && "a reference resolution must be positive");
    referenceResolution_ = resolution;
}

void Canvas::setMatchWidthOrHeight(float match) {
    // std::clamp would let NaN through, hence the finite test first.
    match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
}

void Canvas::awake() {
    // The negated form also catches NaN, which fails every comparison. This only logs; scaleFor
    // applies the fallback itself.
    if (!(referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f)) {
        log().write("Canvas \"" + gameObject().path() +
                    "\": referenceResolution must be positive; using 1080 x 1920");
    }
}

float Canvas::scaleFor(glm::vec2 screen) const {
    // Scene data may hold anything: fall back to the defaults rather than divide by zero.
    const glm::vec2 ref = referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f
                              ? referenceResolution_
                              : glm::vec2(1080.0f, 1920.0f);
    // At least one pixel keeps the scale above zero, since sizeFor divides by it and the logarithm
    // below needs a positive value.
    const float byWidth = std::max(screen.x, 1.0f) / ref.x;
    const float byHeight = std::max(screen.y, 1.0f) / ref.y;
    switch (screenMatchMode()) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float match = std::isfinite(match_) ? std::clamp(match_, 0.0f, 1.0f) : 0.5f;
    const float logWidth = std::log2(std::max(screen.x, 1.0f) / ref.x);
    const float logHeight = std::log2(std::max(screen.y, 1.0f) / ref.y);
    // Blending logarithms treats doubling and halving as equal and opposite. On a 2160 x 960
    // screen with a 1080 x 1920 reference the ratios are 2 and 0.5, so match 0.5 gives 1, where a
    // plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace rb
