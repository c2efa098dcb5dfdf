#include "platform/ui/UiEase.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"
#include "platform/ui/HiddenEases.h"

namespace rb {

namespace {

float easeOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

// The progress t at which easeOutCubic(t) is `eased`.
float progressFor(float eased) {
    return 1.0f - std::cbrt(1.0f - std::clamp(eased, 0.0f, 1.0f));
}

}  // namespace

void UiEase::registerType(TypeRegistry& registry) {
    registry.add<UiEase>("UiEase")
        .field("duration", &UiEase::duration_)
        .field("fromScale", &UiEase::fromScale_)
        .check([](const UiEase& e) -> std::optional<std::string> {
            if (!(e.duration_ > 0.0f && e.duration_ <= 0.25f))
                return "duration: must be above 0 and at most 0.25 s";
            if (!(e.fromScale_ >= 0.5f && e.fromScale_ <= 1.0f)) return "fromScale: must be from 0.5 to 1";
            return std::nullopt;
        });
}

UiEase::~UiEase() {
    if (hiddenIn_) hiddenIn_->remove(*this);
}

void UiEase::onEnable() {
    const double now = time().unscaledTime;
    // Shown again while easing out: it turns back from where it stands instead of jumping to clear.
    const float shown = changedAt_ < 0.0 ? 0.0f : shownAt(now);
    changedAt_ = now - static_cast<double>(progressFor(shown) * duration_);
    opening_ = true;
}

void UiEase::onDisable() {
    const double now = time().unscaledTime;
    const float shown = changedAt_ < 0.0 ? 0.0f : shownAt(now);
    changedAt_ = now - static_cast<double>(progressFor(1.0f - shown) * duration_);
    opening_ = false;
    if (!hiddenIn_) {
        hiddenIn_ = &service<HiddenEases>();
        hiddenIn_->add(*this);
    }
}

float UiEase::shownAt(double now) const {
    if (changedAt_ < 0.0) return 0.0f;
    const float t =
        std::clamp(static_cast<float>((now - changedAt_) / static_cast<double>(duration_)), 0.0f, 1.0f);
    // Linear progress, eased on the way in and mirrored on the way out.
    return opening_ ? easeOutCubic(t) : 1.0f - easeOutCubic(t);
}

bool UiEase::closingAt(double now) const {
    return !opening_ && changedAt_ >= 0.0 && now - changedAt_ < static_cast<double>(duration_);
}

}  // namespace rb
