#pragma once

#include <glm/glm.hpp>

namespace rb {

class GameObject;

// What a UI handler learns about a pointer press or click.
struct PointerEvent {
    glm::vec2 position{0.0f};       // screen pixels, origin bottom-left, y up
    glm::vec2 pressPosition{0.0f};  // where the press went down (equal to position for a press)
    GameObject* hit = nullptr;      // the raycast target under the pointer (the handler's object or a child)
};

// A behaviour that also derives from one of these receives the pointer on its object's UI area.
// The dispatcher hit-tests the topmost raycast target and hands the event to the first object, from the
// one hit up through its parents, that has a live handler of the kind; every live handler there gets it.
class PointerDownHandler {
  public:
    virtual void OnPointerDown(const PointerEvent& event) = 0;

  protected:
    ~PointerDownHandler() = default;
};

// Clicked: released over the same handler object that took the press.
class PointerClickHandler {
  public:
    virtual void OnPointerClick(const PointerEvent& event) = 0;
    // Whether a click would do anything now (the driver refuses to click one that would not).
    virtual bool acceptsClick() const { return true; }
    // The press went down on this object (it will be a click if released over it), and that press
    // ended, wherever it was released. For a pressed look.
    virtual void OnPressBegin() {}
    virtual void OnPressEnd() {}

  protected:
    ~PointerClickHandler() = default;
};

}  // namespace rb
