#pragma once

#include <string>
#include <string_view>

#include "platform/render/RenderFrame.h"
#include "platform/ui/Graphic.h"

namespace rb {

class TypeRegistry;

// Where a label's lines sit inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
std::string_view enumName(TextAnchor anchor);
TextAlign toTextAlign(TextAnchor anchor);

// A UTF-8 label laid out in its object's rectangle; '\n' starts a new line. fontSize is the line height
// in reference units (scaled with the canvas). wrap breaks lines wider than the rectangle, clip cuts
// what lies outside it; a shadow (shadowColor) or an outline (outlineColor, outlineWidth in reference
// units) keeps a label legible over the 3D view.
//
// Scene fields: color, raycastTarget, text, fontSize, alignment ("UpperLeft" ... "LowerRight"), wrap,
// clip, shadowColor, outlineColor, outlineWidth.
class Text : public Graphic {
  public:
    static void registerType(TypeRegistry& registry);

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    // A value the scene gave by an unknown number reads as UpperLeft.
    TextAnchor alignment() const;
    void setAlignment(TextAnchor anchor) { alignment_ = anchor; }

    bool wrap() const { return wrap_; }
    void setWrap(bool wrap) { wrap_ = wrap; }
    bool clip() const { return clip_; }
    glm::vec4 shadowColor() const { return shadowColor_; }
    glm::vec4 outlineColor() const { return outlineColor_; }
    float outlineWidth() const { return outlineWidth_; }

  private:
    bool wrap_ = false;
    bool clip_ = false;
    glm::vec4 shadowColor_{0.0f};
    glm::vec4 outlineColor_{0.0f};
    float outlineWidth_ = 0.0f;
    std::string text_;
    float fontSize_ = 32.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace rb
