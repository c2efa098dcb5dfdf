/*
 * Derives a fading turn and field-of-view change from the age of the last accepted kick. kick()
 * sets the amplitudes and restarts the age, update() advances it in unscaled time, and turn() and
 * fovChange() work out their values on demand through strength().
 */
#include "platform/render/ViewShake.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"

namespace rb {
namespace {
// Three unrelated rates (turns per second) so that the shake does not read as a wobble.
constexpr float kPitchRate = 13.0f;
constexpr float kYawRate = 17.0f;
constexpr float kRollRate = 9.0f;
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void ViewShake::registerType(TypeRegistry& registry) {
    registry.add<ViewShake>("ViewShake");
}

ViewShake& ViewShake::of(GameObject& camera) {
    if (ViewShake* s = camera.getComponent<ViewShake>()) return *s;
    return camera.addComponent<ViewShake>();
}

void ViewShake::kick(float degrees, float fovDegrees, float seconds) {
    if (!(seconds > 0.0f)) return;
    // Compares with what is left of the running shake, not its start: 4 degrees at half time are
    // down to 4 * 0.25 = 1, so a new kick of 2 takes over.
    if (shaking() && degrees_ * strength() >= degrees) return;
    degrees_ = degrees;
    fovDegrees_ = fovDegrees;
    seconds_ = seconds;
    age_ = 0.0f;
}

void ViewShake::update() {
    if (shaking()) age_ += time().unscaledDelta;
}

float ViewShake::strength() const {
    if (!shaking()) return 0.0f;
    const float left = 1.0f - age_ / seconds_;
    return left * left;
}

glm::quat ViewShake::turn() const {
    const float s = strength();
    if (s <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float a = glm::radians(degrees_) * s;
    const glm::vec3 angles{a * std::sin(kTwoPi * kPitchRate * age_),
                           a * std::sin(kTwoPi * kYawRate * age_ + 1.3f),
                           0.5f * a * std::sin(kTwoPi * kRollRate * age_ + 0.7f)};
    return glm::quat(angles);
}

float ViewShake::fovChange() const {
    // s * sqrt(s) is the cube of the time left, so the punch fades sooner than the shake: 0.125
    // against 0.25 at half time.
    const float s = strength();
    return -fovDegrees_ * s * std::sqrt(s);
}

}  // namespace rb
