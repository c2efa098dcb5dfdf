#include "run/CameraMovementTen.h"

#include "enemies/Enemy.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "run/CameraMovement.h"

namespace rb {

void CameraMovementTen::registerType(TypeRegistry& registry) {
    registry.add<CameraMovementTen>("CameraMovementTen")
        .field("_enemyCount", &CameraMovementTen::_enemyCount);
}

void CameraMovementTen::onEnable() {
    Enemy::onDeath.add<&CameraMovementTen::OnKillEnemy>(this);
}

void CameraMovementTen::onDisable() {
    Enemy::onDeath.remove<&CameraMovementTen::OnKillEnemy>(this);
}

void CameraMovementTen::start() {
    _playerCamera = engine().findFirst<CameraMovement>();
}

void CameraMovementTen::OnKillEnemy() {
    _currentDeadEnemys += 1;
    // A death before this behaviour's first frame, or a level without a rider, has no one to finish.
    if (_currentDeadEnemys == _enemyCount && _playerCamera) _playerCamera->EndMove();
}

}  // namespace rb
