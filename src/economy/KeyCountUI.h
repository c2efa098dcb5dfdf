#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class KeyCounter;
class TypeRegistry;

// A second key panel, shown for `_duration` seconds after each cut key, with the keys its KeyCounter says
// are held. Whether it hears a cut before or after the counter has counted it, it shows the counted
// number: the icons are refreshed every frame while the panel is up, before the frame is drawn.
class KeyCountUI : public Behaviour {
  public:
    void ShowMenu();
    void UpdateKeyIcons();

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void update() override;
    void onDisable() override;

  private:
    Routine ShowProcess();

    float _duration = 1.5f;
    Ref<GameObject> _menu;
    std::vector<Ref<GameObject>> _keyIcons;
    Ref<KeyCounter> _keyCounter;
};

}  // namespace rb
