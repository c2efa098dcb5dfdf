#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// How a canvas scales its reference resolution to the screen. MatchWidthOrHeight blends, in log space,
// the width ratio (matchWidthOrHeight 0) and the height ratio (1). Expand takes the smaller ratio, so
// the whole reference rectangle always fits and other shapes only add room; Shrink takes the larger.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
std::string_view enumName(ScreenMatchMode mode);

// The root of a UI tree, drawn over the whole screen. The tree is authored at a reference resolution
// (1080 x 1920, portrait) and scaled to the screen by screenMatchMode. The canvas then covers the screen
// exactly; its size in reference units is the screen size divided by the scale.
//
// Canvases draw in ascending sortOrder, equal orders in scene order; later ones are on top and take the
// pointer first. A canvas below another canvas is an ordinary part of that tree (its own fields unused).
//
// Scene fields: referenceResolution [w, h], screenMatchMode ("MatchWidthOrHeight", "Expand", "Shrink"),
// matchWidthOrHeight (0..1), sortOrder.
class Canvas : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(glm::vec2 resolution);
    float matchWidthOrHeight() const { return match_; }
    // A value the scene gave by an unknown number reads as MatchWidthOrHeight.
    ScreenMatchMode screenMatchMode() const;
    void setScreenMatchMode(ScreenMatchMode mode) { mode_ = mode; }
    void setMatchWidthOrHeight(float match);
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    // Screen pixels per reference unit on a screen of the given size.
    float scaleFor(glm::vec2 screen) const;
    // The canvas size in reference units on a screen of the given size.
    glm::vec2 sizeFor(glm::vec2 screen) const { return screen / scaleFor(screen); }

  protected:
    void awake() override;

  private:
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.5f;
    int sortOrder_ = 0;
};

}  // namespace rb
