#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/render/RenderFrame.h"
#include "platform/scene/Component.h"

namespace rb {

class TypeRegistry;

// The rectangle of a UI object, next to its Transform, in reference units of its canvas (y up).
//
// Within the parent's rectangle P: the anchors mark the points P.min + anchor * P.size; the rectangle's
// size is the distance between them plus sizeDelta; its pivot (0..1 within the rectangle) sits at the
// anchor point lerp(anchorMin, anchorMax, pivot) moved by anchoredPosition. Equal anchors give a fixed
// size; anchors 0 and 1 stretch with the parent. The Transform's x and y scale scales the rectangle and
// its children about the pivot; rotation and position are not used.
//
// A UI object without a RectTransform fills its parent's rectangle; the canvas object's rectangle is the
// whole canvas.
//
// Scene fields: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition (each [x, y]).
class RectTransform : public Component {
  public:
    static void registerType(TypeRegistry& registry);

    glm::vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(glm::vec2 v) { anchorMin_ = v; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 v) { anchorMax_ = v; }
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 v) { pivot_ = v; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; }

    // This rectangle inside a parent rectangle, both in the same units.
    UiRect rectIn(const UiRect& parent) const;
    // Where the pivot lies inside the parent rectangle.
    glm::vec2 pivotIn(const UiRect& parent) const;

    // The rectangle on the screen in pixels (origin bottom-left), from the parent chain up to the canvas
    // and the engine's screen size; empty when the object is not under a canvas.
    std::optional<UiRect> screenRect() const;

  private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 anchoredPosition_{0.0f};
};

}  // namespace rb
