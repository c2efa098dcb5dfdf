#pragma once

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// Short vibrations under the vibration switch: a light tap on every kill, a long strong one when the
// rider dies. Lives beside Sounds for the whole process; the switch is read at every request.
//
// Scene fields: _killMilliseconds, _killStrength, _deathMilliseconds, _deathStrength.
class Vibrations : public Behaviour {
  public:
    void OnKill();
    void OnDeath();

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void vibrate(int milliseconds, float strength);

    int _killMilliseconds = 35;
    float _killStrength = 0.5f;
    int _deathMilliseconds = 300;
    float _deathStrength = 1.0f;
};

}  // namespace rb
