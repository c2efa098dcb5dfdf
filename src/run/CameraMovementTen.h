#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class CameraMovement;
class TypeRegistry;

// Kill-count levels: the level is finished once a number of enemies have died.
class CameraMovementTen : public Behaviour {
  public:
    void OnKillEnemy();
    int deadEnemies() const { return _currentDeadEnemys; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    Ref<CameraMovement> _playerCamera;
    int _enemyCount = 4;
    int _currentDeadEnemys = 0;
};

}  // namespace rb
