/*
 * Queues pointer events as they arrive and turns them into one fixed state per frame, so reads
 * within a frame agree however many events come in meanwhile.
 */
#include "platform/input/Pointer.h"

#include <utility>

namespace rb {

void Pointer::pointerEvent(float x, float y, bool down) {
    const glm::vec2 at{x, y};
    rawPosition_ = at;
    // Without a change of state the event is only a move, so presses and releases alternate in the
    // queue.
    if (down == rawDown_) return;
    rawDown_ = down;
    if (down) rawPressPosition_ = at;
    pending_.push_back({down ? Transition::Kind::Press : Transition::Kind::Release, at});
}

void Pointer::sample(bool covered) {
    frame_.clear();
    std::swap(frame_, pending_);
    downThisFrame_ = false;
    upThisFrame_ = false;
    if (covered) waitForPress_ = true;
    for (const Transition& t : frame_) {
        if (t.kind == Transition::Kind::Press) {
            if (!covered) waitForPress_ = false;
            downThisFrame_ = !covered;
        }
        if (t.kind == Transition::Kind::Release) upThisFrame_ = !covered;
    }
    // A finger lifted under the cover leaves no release to see later, so the raw state ends the
    // wait.
    if (!rawDown_ && !covered) waitForPress_ = false;
    held_ = rawDown_ && !waitForPress_;
    position_ = rawPosition_;
    pressPosition_ = rawPressPosition_;
}

}  // namespace rb
