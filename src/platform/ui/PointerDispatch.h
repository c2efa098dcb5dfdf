#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Object.h"

namespace rb {

class Engine;
class GameObject;
class PointerClickHandler;
class PointerDownHandler;

// Turns the primary pointer's presses and releases into UI calls (the engine's UI dispatch, after the
// physics ticks).
//
// Press: the topmost raycast target under the pointer is hit; the first object from it up through its
// parents with a live PointerDownHandler gets OnPointerDown (all of that object's live handlers, in
// component order). The first object from the hit upward with a live PointerClickHandler takes the
// press. Release: if the first click handler object above the raycast target under the release point is
// the one that took the press, its handlers get OnPointerClick.
class PointerDispatch {
  public:
    // This frame's transitions of engine.pointer(), in order.
    void dispatch(Engine& engine);

    // One press or release at a screen point, now (also used between frames by the automation driver).
    void press(Engine& engine, glm::vec2 position);
    void release(Engine& engine, glm::vec2 position);

    // The object that would get a press or a click for a hit on `hit`; null when none would.
    static GameObject* downReceiver(GameObject* hit);
    static GameObject* clickReceiver(GameObject* hit);
    // Whether a click on this receiver would be taken: one of its live click handlers accepts it.
    static bool acceptsClick(const GameObject& receiver);

  private:
    Ref<GameObject> pressed_;  // the click handler object that took the current press
    glm::vec2 pressPosition_{0.0f};
};

}  // namespace rb
