#pragma once

#include <glm/glm.hpp>

#include "platform/render/RenderFrame.h"

namespace rb {

// The UI is authored on a 1080 x 1920 portrait canvas. On a window of another size the canvas is scaled
// by a blend (in log space) of the width and height ratios: match 0 follows the width, 1 the height, 0.5
// both equally. The scaled canvas covers the window exactly: its size in canvas units is the window size
// divided by the scale. Both spaces have the origin at the bottom-left, y up.
class ReferenceCanvas {
  public:
    static constexpr float kWidth = 1080.0f;
    static constexpr float kHeight = 1920.0f;

    ReferenceCanvas(int windowWidth, int windowHeight, float match = 0.5f);

    float scale() const { return scale_; }
    glm::vec2 size() const { return size_; }  // in canvas units

    UiRect toScreen(const UiRect& canvasRect) const;
    glm::vec2 toScreen(glm::vec2 canvasPoint) const { return canvasPoint * scale_; }
    glm::vec2 toCanvas(glm::vec2 screenPoint) const { return screenPoint / scale_; }

  private:
    float scale_ = 1.0f;
    glm::vec2 size_{kWidth, kHeight};
};

}  // namespace rb
