#pragma once

#include <glm/glm.hpp>

namespace rb {

class Engine;
class GameObject;

// Finds what the pointer is over. A raycast target is a live Graphic with raycastTarget on, on an object
// active in the hierarchy under a live canvas; the topmost is the last drawn whose screen rectangle
// (edges included) holds the point.
class UiRaycaster {
  public:
    static GameObject* topmost(const Engine& engine, glm::vec2 screenPoint);
};

}  // namespace rb
