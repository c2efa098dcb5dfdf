#pragma once

#include "platform/render/RenderFrame.h"

namespace rb {

class Engine;

// What the renderer should draw of the running scene: the main camera's view, every live mesh renderer,
// the particles of live effects, the blade trails, and the UI canvases, in the screen size of the engine.
class SceneView {
  public:
    static void build(Engine& engine, RenderFrame& out);
};

}  // namespace rb
