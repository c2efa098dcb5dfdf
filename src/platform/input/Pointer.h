#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace rb {

// The primary pointer (mouse or first touch), in screen pixels with the origin at the bottom-left, y up.
//
// Events arrive at any time (pointerEvent) and take effect when the engine samples the pointer at the
// start of a frame. Within that frame: downThisFrame() is true if a press arrived since the previous
// frame, upThisFrame() if a release did, held() tells whether the pointer is pressed now, and position()
// is where the last event put it. A press and release between two frames (a quick tap) shows as down and
// up in the same frame with held() false; transitions() keeps their order for the UI dispatch.
class Pointer {
  public:
    struct Transition {
        enum class Kind { Press, Release };
        Kind kind = Kind::Press;
        glm::vec2 position{0.0f};
    };

    // From the window (mouse, touch) or the automation driver. A `down` event while already down is a
    // move; an up event while up only moves the pointer.
    void pointerEvent(float x, float y, bool down);

    // Start of a frame: what arrived since the previous sample becomes this frame's state. While
    // `covered` (the host activity has a view over the game), the presses and releases still go to the UI
    // (the view's own card takes them), but the game's reads see no press and no held pointer, and a finger
    // still down when the cover goes reads as held again only after it is lifted and pressed anew.
    void sample(bool covered = false);

    bool downThisFrame() const { return downThisFrame_; }
    bool upThisFrame() const { return upThisFrame_; }
    bool held() const { return held_; }
    glm::vec2 position() const { return position_; }
    // Where the latest press went down (kept after the release).
    glm::vec2 pressPosition() const { return pressPosition_; }
    // This frame's presses and releases, in the order they happened.
    const std::vector<Transition>& transitions() const { return frame_; }

    // What arrived since the last sample and where the pointer is now: all a recording needs to replay
    // the next sample exactly (see PlayRecording).
    const std::vector<Transition>& pending() const { return pending_; }
    bool rawDown() const { return rawDown_; }
    glm::vec2 rawPosition() const { return rawPosition_; }

  private:
    // Live state, changed by events.
    bool rawDown_ = false;
    glm::vec2 rawPosition_{0.0f};
    glm::vec2 rawPressPosition_{0.0f};
    std::vector<Transition> pending_;

    // Sampled state, constant during a frame.
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    bool held_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 pressPosition_{0.0f};
    std::vector<Transition> frame_;
    bool waitForPress_ = false;
};

}  // namespace rb
