/*
 * Shows the settings menu without owning the settings. A press raises onChangeSetting,
 * GameSettings changes the flag in response, and the button then redraws itself from that flag.
 * The menu therefore keeps no copy of the state that could drift from the real one.
 */
#include "screens/GameSettingsUI.h"

#include "platform/scene/TypeRegistry.h"
#include "screens/GameSettings.h"

namespace rb {

StaticEvent<GameSettingsUI, SettingType> GameSettingsUI::onChangeSetting("GameSettingsUI.onChangeSetting");

void GameSettingsUI::registerType(TypeRegistry& registry) {
    registry.add<GameSettingsUI>("GameSettingsUI")
        .field("_menu", &GameSettingsUI::_menu, Need::Required)
        .field("_sound", &GameSettingsUI::_sound, Need::Required)
        .field("_music", &GameSettingsUI::_music, Need::Required)
        .field("_vibro", &GameSettingsUI::_vibro, Need::Required)
        .method("Show", &GameSettingsUI::Show)
        .method("Hide", &GameSettingsUI::Hide)
        .method("ChangeSound", &GameSettingsUI::ChangeSound)
        .method("ChangeMusic", &GameSettingsUI::ChangeMusic)
        .method("ChangeVibro", &GameSettingsUI::ChangeVibro);
}

void GameSettingsUI::start() {
    _menu->setActive(false);
    // The icons are drawn from the flags as they stand now, so GameSettings must have loaded them
    // before this runs.
    _sound.SetState(GameSettings::sound());
    _music.SetState(GameSettings::music());
    _vibro.SetState(GameSettings::vibro());
}

void GameSettingsUI::Show() {
    _menu->setActive(true);
}

void GameSettingsUI::Hide() {
    _menu->setActive(false);
}

void GameSettingsUI::ChangeSound() {
    // The event must come before the read: the handler inverts the flag, and reading it first
    // would leave the icon one press behind. If no GameSettings is subscribed, flag and icon both
    // stay as they were.
    onChangeSetting.raise(SettingType::sound);
    _sound.SetState(GameSettings::sound());
}

void GameSettingsUI::ChangeMusic() {
    onChangeSetting.raise(SettingType::music);
    _music.SetState(GameSettings::music());
}

void GameSettingsUI::ChangeVibro() {
    onChangeSetting.raise(SettingType::vibro);
    _vibro.SetState(GameSettings::vibro());
}

}  // namespace rb
