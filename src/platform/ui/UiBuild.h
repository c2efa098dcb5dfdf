#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/Text.h"

namespace rb {

class Engine;
class GameObject;
class Image;
class Text;

// Where a UI element made in code sits in its parent, as a scene file would place it.
struct UiPlace {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 size{0.0f};
    glm::vec2 position{0.0f};
    glm::vec2 pivot{0.5f};
};

// A child with a RectTransform at `place`.
GameObject& uiBox(Engine& engine, GameObject& parent, std::string name, const UiPlace& place);
// A plain coloured rectangle on `go`, which takes the pointer only when asked to.
Image& uiFill(GameObject& go, glm::vec4 color, bool catchesPointer = false);
// A text label that lets the pointer through.
Text& uiLabel(Engine& engine, GameObject& parent, std::string name, const UiPlace& place, std::string text,
              float size, glm::vec4 color, TextAnchor align = TextAnchor::MiddleCenter);

}  // namespace rb
