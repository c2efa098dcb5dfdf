#pragma once

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// The kick of the view at each impact (ViewShake and ViewHold on the main camera): a hit-stop of the
// picture, a short shake and a narrowing of the view at a kill, a lighter one when a bullet or a rocket
// is cut, a long hard shake at the rider's death. Drawn only: the camera, game time, the time scale and every
// event stay as they are, and the specified slow motion runs on beneath it.
//
// Scene fields: _killDegrees, _killFov, _killSeconds, _killHold, _cutDegrees, _cutFov, _cutSeconds,
// _cutHold, _deathDegrees, _deathFov, _deathSeconds (the holds in real seconds).
class ImpactShake : public Behaviour {
  public:
    void OnKill();
    void OnCut();
    void OnDeath();

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void kick(float degrees, float fov, float seconds, float hold);

    float _killDegrees = 1.4f;
    float _killFov = 2.5f;
    float _killSeconds = 0.22f;
    float _killHold = 0.09f;
    float _cutDegrees = 0.7f;
    float _cutFov = 1.0f;
    float _cutSeconds = 0.15f;
    float _cutHold = 0.05f;
    float _deathDegrees = 3.5f;
    float _deathFov = 0.0f;
    float _deathSeconds = 0.5f;
};

}  // namespace rb
