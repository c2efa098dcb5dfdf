#pragma once

#include <string>

#include "platform/scene/Object.h"

namespace rb {

class Engine;
class GameObject;
class Text;

// What the window shows when a scene cannot be loaded: the error over a dark screen, above everything
// and kept across loads, taking the pointer so the scene left behind cannot be played blind.
class LoadErrorOverlay {
  public:
    explicit LoadErrorOverlay(Engine& engine) : engine_(engine) {}

    // Shows `error` (the latest one, when several come).
    void show(const std::string& error);
    bool visible() const;
    // The text shown, empty before the first error.
    std::string text() const;

  private:
    Engine& engine_;
    Ref<GameObject> root_;
    Ref<Text> message_;
};

}  // namespace rb
