#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderFrame.h"

namespace rb {

class Canvas;
class Engine;
class GameObject;

// Where a UI object lies on the screen.
struct UiPlacement {
    UiRect rect;            // screen pixels, origin bottom-left; width and height never negative
    glm::vec2 scale{1.0f};  // screen pixels per reference unit: the canvas scale times the Transform scales
};

// Lays out the UI trees: from each root canvas (one with no canvas above it) down through the
// RectTransforms to screen pixels, for the engine's screen size.
class UiLayout {
  public:
    using Visitor = std::function<void(GameObject&, const UiPlacement&)>;

    // The live root canvases in draw order: ascending sortOrder, equal orders in scene order.
    static std::vector<Canvas*> canvases(const Engine& engine);
    // Every object active in the hierarchy under the live root canvases, in draw order: canvas by canvas,
    // each object before its children, earlier siblings first. The last one visited is drawn on top.
    static void walk(const Engine& engine, const Visitor& visit);
    // One object's placement, active or not; empty when it is not under a canvas.
    static std::optional<UiPlacement> place(const GameObject& object);

  private:
    // Maps a rectangle `local` (in its parent's reference units) to the screen: offset + scale * p.
    struct Frame {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        UiRect local;
    };
    static Frame rootFrame(const Canvas& canvas, glm::vec2 screen);
    static Frame childFrame(const Frame& parent, const GameObject& child);
    static UiPlacement toPlacement(const Frame& frame);
    static void walkTree(GameObject& object, const Frame& frame, const Visitor& visit);
};

}  // namespace rb
