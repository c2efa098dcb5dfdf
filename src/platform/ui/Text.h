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
// in reference units (scaled with the canvas).
//
// Scene fields: color, raycastTarget, text, fontSize, alignment ("UpperLeft" ... "LowerRight").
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

  private:
    std::string text_;
    float fontSize_ = 32.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace rb
