#include "platform/ui/UiEase.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {

// The live eases that have been hidden at least once: few, and only the main thread touches them.
// Never destroyed: a game that outlives static destruction (one kept in a static, as a fuzz harness
// keeps it) still disables and destroys its eases after this list would otherwise be gone.
std::vector<const UiEase*>& hiddenOnce() {
    static auto* eases = new std::vector<const UiEase*>();
    return *eases;
}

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
    if (registered_) std::erase(hiddenOnce(), this);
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
    if (!registered_) {
        hiddenOnce().push_back(this);
        registered_ = true;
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

std::vector<const UiEase*> UiEase::closing(const Engine& engine) {
    std::vector<const UiEase*> out;
    const double now = engine.time().unscaledTime;
    for (const UiEase* e : hiddenOnce()) {
        if (&e->engine() == &engine && e->closingAt(now)) out.push_back(e);
    }
    return out;
}

}  // namespace rb
