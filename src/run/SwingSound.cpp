/*
 * Turns the pivot's rotation from one frame to the next into an angular speed and requests one
 * clip per swing. start() stores the first reference rotation; each update() with game time
 * measures against it and then replaces it.
 */
#include "run/SwingSound.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"
#include "run/Sounds.h"

namespace rb {

int SwingSound::swings_ = 0;

void SwingSound::registerType(TypeRegistry& registry) {
    registry.add<SwingSound>("SwingSound")
        .reset([] { swings_ = 0; })
        .field("_pivot", &SwingSound::_pivot, Need::Required)
        .field("_swingSpeed", &SwingSound::_swingSpeed)
        .field("_heavySpeed", &SwingSound::_heavySpeed)
        .field("_rearmSpeed", &SwingSound::_rearmSpeed)
        .field("_minGap", &SwingSound::_minGap);
}

void SwingSound::start() {
    last_ = _pivot->localRotation();
}

void SwingSound::update() {
    const glm::quat at = _pivot->localRotation();
    const float dt = time().deltaTime();
    if (dt <= 0.0f) return;
    // A turn of 5 degrees in a 0.02 s frame gives 250 degrees per second, above the default
    // threshold of 200.
    const float speed = glm::degrees(glm::angle(at * glm::inverse(last_))) / dt;
    last_ = at;
    if (swinging_) {
        if (speed < _rearmSpeed) swinging_ = false;
        return;
    }
    const double now = time().unscaledTime;
    // The gap runs on unscaled time. A swing that comes too early leaves the latch unset, so a
    // turn still fast when the gap ends counts then.
    if (speed < _swingSpeed || now - lastSwing_ < double(_minGap)) return;
    swinging_ = true;
    lastSwing_ = now;
    ++swings_;
    if (Sounds::singleton) Sounds::singleton->PlaySwing(speed, _heavySpeed);
}

}  // namespace rb
