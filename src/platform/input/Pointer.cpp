/*
 * Collects press and release edges as events arrive and publishes them once per frame, so the
 * sampled state stays constant until the next sample().
 */
#include "platform/input/Pointer.h"

#include <utility>

namespace rb {

void Pointer::pointerEvent(float x, float y, bool down) {
    const glm::vec2 at{x, y};
    rawPosition_ = at;
    if (down == rawDown_) return;
    rawDown_ = down;
    if (down) rawPressPosition_ = at;
    pending_.push_back({down ? Transition::Kind::Press : Transition::Kind::Release, at});
}

void Pointer::sample() {
    frame_.clear();
    // The swap gives pending_ the vector just cleared, so both buffers keep their storage.
    std::swap(frame_, pending_);
    downThisFrame_ = false;
    upThisFrame_ = false;
    for (const Transition& t : frame_) {
        if (t.kind == Transition::Kind::Press) downThisFrame_ = true;
        if (t.kind == Transition::Kind::Release) upThisFrame_ = true;
    }
    held_ = rawDown_;
    position_ = rawPosition_;
    pressPosition_ = rawPressPosition_;
}

}  // namespace rb
