#pragma once

#include "platform/scene/Behaviour.h"
#include "screens/SettingType.h"

namespace rb {

class TypeRegistry;

// The sound, music and vibration switches: process-wide flags, read from the store ("sound", "music",
// "vibro": 1 on, anything else off, absent on) whenever a GameSettings is created, and inverted and saved
// at once when the settings menu reports a press.
class GameSettings : public Behaviour {
  public:
    static bool sound() { return sound_; }
    static bool music() { return music_; }
    static bool vibro() { return vibro_; }

    void OnSettingsChanged(SettingType type);

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    static bool sound_;
    static bool music_;
    static bool vibro_;
};

}  // namespace rb
