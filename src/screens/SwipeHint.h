#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Text;
class TypeRegistry;

// The first level teaches the swing: from the start tap of level 1 a pulsing "滑动屏幕 挥剑斩敌" shows
// above the bottom of the screen, on a dark pill (its own, on the level's canvas `_canvas`), until the
// sword's first swing (SwingSound), or the run ends. Lives beside Sounds for the whole process.
//
// Scene fields: _canvas, _level.
class SwipeHint : public Behaviour {
  public:
    void OnStartGame();
    void OnEndRun();
    bool showing() const;

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    std::string _canvas = "Canvas";
    int _level = 1;
    Ref<Text> label_;
    int swingsAtStart_ = 0;
    float clock_ = 0.0f;
};

}  // namespace rb
