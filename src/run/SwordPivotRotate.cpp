/*
 * Converts a drag into pitch and yaw of the sword pivot once StartTutor::onClick has arrived. A
 * press stores the starting point and the starting angles; while the pointer is held, each frame
 * recomputes the angles from those two values rather than adding to the previous frame, so
 * rounding errors do not build up.
 */
#include "run/SwordPivotRotate.h"

#include <algorithm>

#include "platform/input/Pointer.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "run/StartTutor.h"

namespace rb {

void SwordPivotRotate::registerType(TypeRegistry& registry) {
    registry.add<SwordPivotRotate>("SwordPivotRotate")
        .field("_swordPivot", &SwordPivotRotate::_swordPivot, Need::Required)
        .field("_turnForce", &SwordPivotRotate::_turnForce)
        .field("_divisorBySwipeDelta", &SwordPivotRotate::_divisorBySwipeDelta)
        .field("_maxXAngle", &SwordPivotRotate::_maxXAngle)
        .field("_minXAngle", &SwordPivotRotate::_minXAngle)
        .field("_maxYAngle", &SwordPivotRotate::_maxYAngle)
        .field("_minYAngle", &SwordPivotRotate::_minYAngle)
        .check([](const SwordPivotRotate& s) -> std::optional<std::string> {
            // update() divides the drag by this value.
            if (s._divisorBySwipeDelta == 0.0f) return "_divisorBySwipeDelta: must not be 0";
            return std::nullopt;
        });
}

void SwordPivotRotate::onEnable() {
    StartTutor::onClick.add<&SwordPivotRotate::OnStartGame>(this);
}

void SwordPivotRotate::onDisable() {
    StartTutor::onClick.remove<&SwordPivotRotate::OnStartGame>(this);
}

void SwordPivotRotate::start() {
    _rotationBeforeSwipe = glm::vec2(0.0f);
    _tapPosition = glm::vec2(0.0f);
    _swipeDelta = glm::vec2(0.0f);
    _isGameStarted = false;
}

void SwordPivotRotate::OnStartGame() {
    _isGameStarted = true;
}

void SwordPivotRotate::update() {
    if (!_isGameStarted) return;
    const Pointer& pointer = engine().pointer();
    Transform& pivot = *_swordPivot;
    if (pointer.downThisFrame()) {
        // Press point and angles are captured together, so a new drag continues from the current
        // pose without a jump.
        _tapPosition = pointer.position();
        const glm::vec3 e = pivot.localEulerAngles();
        _rotationBeforeSwipe = glm::vec2(e.x, e.y);
    }
    if (!pointer.held()) return;
    // With the defaults, a drag of 50 pixels to the right gives 50 / 100 * 30 = 15 degrees of yaw.
    // Pitch is subtracted, so positive vertical travel lowers it.
    _swipeDelta = (pointer.position() - _tapPosition) / _divisorBySwipeDelta;
    const float pitch = _rotationBeforeSwipe.x - _swipeDelta.y * _turnForce;
    const float yaw = _rotationBeforeSwipe.y + _swipeDelta.x * _turnForce;
    pivot.setLocalEulerAngles({pitch, yaw, 0.0f});

    // Read back (0..360), map above 180 into -180..180, clamp, and set again.
    const glm::vec3 back = pivot.localEulerAngles();
    // Without this mapping a slight negative turn would hit the wrong limit: -10 reads back as 350
    // and would clamp to the maximum, whereas 350 - 360 = -10 stays in range.
    const auto signedAngle = [](float a) { return a > 180.0f ? a - 360.0f : a; };
    // The limits apply to the result, not to the stored drag. With the defaults and a yaw starting
    // at 0, 300 pixels ask for 90 degrees and give 80, and the pivot moves again only after the
    // finger has come back about 33 pixels.
    const float clampedPitch = std::clamp(signedAngle(back.x), _minXAngle, _maxXAngle);
    const float clampedYaw = std::clamp(signedAngle(back.y), _minYAngle, _maxYAngle);
    pivot.setLocalEulerAngles({clampedPitch, clampedYaw, 0.0f});
}

}  // namespace rb
