#pragma once

#include <vector>

#include "platform/render/RenderFrame.h"

namespace rb {

class Engine;

// Turns the live UI trees into draw commands for the renderer, in draw order (the last is on top):
// canvases in order, each object before its children, an object's graphics in component order.
// Rectangles are screen pixels with the origin at the bottom-left; label sizes are scaled with the
// canvas. Disabled graphics, inactive objects and empty labels give nothing.
class UiCollector {
  public:
    static void collect(const Engine& engine, std::vector<UiCommand>& out);
};

}  // namespace rb
