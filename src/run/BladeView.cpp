#include "run/BladeView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/MathUtil.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void BladeView::registerType(TypeRegistry& registry) {
    registry.add<BladeView>("BladeView")
        .field("_minPitch", &BladeView::_minPitch)
        .field("_maxPitch", &BladeView::_maxPitch)
        .field("_minYaw", &BladeView::_minYaw)
        .field("_maxYaw", &BladeView::_maxYaw)
        .field("_knee", &BladeView::_knee)
        .field("_offset", &BladeView::_offset)
        .field("_pivot", &BladeView::_pivot)
        .check([](const BladeView& v) -> std::optional<std::string> {
            if (!(v._minPitch < v._maxPitch) || !(v._minYaw < v._maxYaw))
                return "the minimum angles must lie below the maximum ones";
            if (v._knee < 0.0f) return "_knee: must not be negative";
            return std::nullopt;
        });
}

float BladeView::ease(float angle, float lo, float hi, float knee) {
    knee = std::min(knee, 0.5f * (hi - lo));
    const auto toward = [knee](float over) {  // how far past the knee's start the angle goes, eased
        return knee > 0.0f ? knee * (1.0f - std::exp(-over / knee)) : 0.0f;
    };
    if (angle > hi - knee) return hi - knee + toward(angle - (hi - knee));
    if (angle < lo + knee) return lo + knee - toward((lo + knee) - angle);
    return angle;
}

void BladeView::update() {
    const Transform* body = transform().parent();
    const Transform* view = body ? body->parent() : nullptr;
    if (!view) return;
    const glm::vec3 e = body->localEulerAngles();
    const glm::vec3 drawn{ease(math::signedDegrees(e.x), _minPitch, _maxPitch, _knee),
                          ease(math::signedDegrees(e.y), _minYaw, _maxYaw, _knee), math::signedDegrees(e.z)};
    // In the view's space: the turn from where the body points to where the model is drawn, about the
    // pivot the aim turns (the body hangs on it), then the model's offset.
    const glm::quat toBody = glm::inverse(body->localRotation());
    const glm::quat correction = math::fromEuler(drawn) * toBody;
    const glm::vec3 centre = _pivot ? view->inverseTransformPoint(_pivot->position()) : body->localPosition();
    const glm::vec3 at = centre + correction * (body->localPosition() - centre) + _offset;
    // Into the body's own space, where the model lives.
    transform().setLocalRotation(toBody * math::fromEuler(drawn));
    transform().setLocalPosition(toBody * (at - body->localPosition()));
}

}  // namespace rb
