#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// Counts kills that follow each other within `_maxSecondsBetweenKills` of game time. The third kill of
// a window raises onStartCombo; when the window runs out (after one, two or three kills) onEndCombo is
// raised and counting starts over. Kills after the third neither count nor extend the window.
class ComboSystem : public Behaviour {
  public:
    static StaticEvent<ComboSystem> onStartCombo;
    static StaticEvent<ComboSystem> onEndCombo;

    void OnKillEnemy();

    bool comboIsStarted() const { return _comboIsStarted; }
    int currentComboCount() const { return _currentComboCount; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

  private:
    static constexpr int kComboKills = 3;

    float _maxSecondsBetweenKills = 1.5f;
    bool _comboIsStarted = false;
    int _currentComboCount = 0;
    float _nextKill = 0.0f;
};

}  // namespace rb
