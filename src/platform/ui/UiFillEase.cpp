/*
 * Glides an image's drawn fill towards a new amount while the image itself holds that amount at
 * once. The update notices the change and records where and when the glide starts; shownAt
 * computes the drawn fill from that record without altering it. The glide's end is not stored,
 * since the caller passes the fill in.
 */
#include "platform/ui/UiFillEase.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Image.h"

namespace rb {

void UiFillEase::registerType(TypeRegistry& registry) {
    registry.add<UiFillEase>("UiFillEase")
        .field("duration", &UiFillEase::duration_)
        .field("minStep", &UiFillEase::minStep_)
        .field("arrivesBy", &UiFillEase::arrivesBy_)
        .check([](const UiFillEase& f) -> std::optional<std::string> {
            if (!(f.duration_ > 0.0f && f.duration_ <= 0.25f))
                return "duration: must be above 0 and at most 0.25 s";
            if (!(f.minStep_ >= 0.0f && f.minStep_ <= 1.0f)) return "minStep: must be from 0 to 1";
            if (!(f.arrivesBy_ >= 0.0f && f.arrivesBy_ <= 1.0f)) return "arrivesBy: must be from 0 to 1";
            return std::nullopt;
        });
}

void UiFillEase::update() {
    const Image* image = gameObject().getComponent<Image>();
    if (image == nullptr) return;
    const float fill = image->fillAmount();
    const double now = time().unscaledTime;
    if (!seenOnce_) {
        seenOnce_ = true;
        seen_ = fill;
        // A first fill of 0.5 with arrivesBy 0.25 glides up from 0.25; a first fill below
        // arrivesBy is drawn at once.
        if (arrivesBy_ > 0.0f && fill - arrivesBy_ >= 0.0f) {
            from_ = fill - arrivesBy_;
            startedAt_ = now;
        }
        return;
    }
    if (fill == seen_) return;
    // From what is drawn now, so that a change during a glide carries on from there.
    const float drawn = shownAt(now, seen_);
    startedAt_ = -1.0;
    // Measured from the drawn fill, not the last one set: with minStep 0.1, a change from a drawn
    // 0.3 to 0.35 shows at once.
    if (std::abs(fill - drawn) >= minStep_) {
        from_ = drawn;
        startedAt_ = now;
    }
    seen_ = fill;
}

float UiFillEase::shownAt(double now, float fill) const {
    // Changed since this frame's update: the old fill stays up until the glide starts next frame.
    if (seenOnce_ && fill != seen_) return startedAt_ >= 0.0 ? shownAt(now, seen_) : seen_;
    if (startedAt_ < 0.0) return fill;
    const double t = (now - startedAt_) / static_cast<double>(duration_);
    if (t >= 1.0) return fill;
    const float u = 1.0f - static_cast<float>(std::clamp(t, 0.0, 1.0));
    // Halfway from 0.2 to 0.6, u is 0.5 and the result 0.2 + 0.4 * 0.875 = 0.55.
    return from_ + (fill - from_) * (1.0f - u * u * u);
}

}  // namespace rb
