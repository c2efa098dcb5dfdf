#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class TypeRegistry;

// The screen of a lost run: after the rider dies it waits `_showDelay` seconds of game time, requests
// the win-and-lose placement and shows its panel, which offers a retry of the level or a reward video
// that skips to the next one.
class FailedUI : public Behaviour {
  public:
    void RetryLevel();
    void OnVideoPlay();
    void SkipLevelCallBack();

    void OnPlayerDead();

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

  private:
    Routine ShowMenuWithDelay();

    Ref<GameObject> _panel;
    float _showDelay = 0.0f;
};

}  // namespace rb
