#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "screens/SettingButtonUI.h"
#include "screens/SettingType.h"

namespace rb {

class TypeRegistry;

// The settings menu: opens and closes its panel, shows each switch as its on or off icon, and reports
// presses through onChangeSetting (GameSettings inverts and saves the flag).
class GameSettingsUI : public Behaviour {
  public:
    static StaticEvent<GameSettingsUI, SettingType> onChangeSetting;

    void Show();
    void Hide();
    void ChangeSound();
    void ChangeMusic();
    void ChangeVibro();

    static void registerType(TypeRegistry& registry);

  protected:
    void start() override;

  private:
    Ref<GameObject> _menu;
    SettingButtonUI _sound;
    SettingButtonUI _music;
    SettingButtonUI _vibro;
};

}  // namespace rb
