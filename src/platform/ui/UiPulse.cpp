/*
 * Drives the object's local scale from a sine of a wrapped phase. Since update writes the whole
 * scale, any other scale given to this transform is lost while it runs. Disabling resets phase and
 * scale together, so the next enable starts from rest without a jump.
 */
#include "platform/ui/UiPulse.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"

namespace rb {

void UiPulse::registerType(TypeRegistry& registry) {
    registry.add<UiPulse>("UiPulse")
        .field("amplitude", &UiPulse::amplitude_)
        .field("period", &UiPulse::period_)
        .check([](const UiPulse& p) -> std::optional<std::string> {
            if (!(p.period_ > 0.0f)) return "period: must be a positive number of seconds";
            if (!(p.amplitude_ >= 0.0f && p.amplitude_ < 1.0f)) return "amplitude: must be from 0 to below 1";
            return std::nullopt;
        });
}

void UiPulse::update() {
    // Wrapping keeps the phase small; at 0.3 s of a 1.2 s period the sine is 1 and the default
    // scale 1.05.
    phase_ = std::fmod(phase_ + static_cast<double>(time().unscaledDelta), static_cast<double>(period_));
    const double turn = 2.0 * 3.14159265358979323846 * phase_ / static_cast<double>(period_);
    const float k = 1.0f + amplitude_ * static_cast<float>(std::sin(turn));
    transform().setLocalScale({k, k, 1.0f});
}

void UiPulse::onDisable() {
    phase_ = 0.0;
    transform().setLocalScale(glm::vec3(1.0f));
}

}  // namespace rb
