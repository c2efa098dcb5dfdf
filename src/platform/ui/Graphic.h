#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

// Something drawn in a UI tree (an image or a label): its colour and whether it takes the pointer.
// A raycast target catches the pointer over its object's rectangle, topmost first, so it also blocks
// whatever lies below it.
class Graphic : public Behaviour {
  public:
    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

  protected:
    Graphic() = default;

    // Registers the fields every graphic has: color, raycastTarget.
    template <class T>
    static void addGraphicFields(TypeBuilder<T>& builder) {
        builder.field("color", &Graphic::color_).field("raycastTarget", &Graphic::raycastTarget_);
    }

  private:
    glm::vec4 color_{1.0f};
    bool raycastTarget_ = true;
};

}  // namespace rb
