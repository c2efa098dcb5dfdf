#pragma once

#include <vector>

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Camera;
class Path;
class Transform;
class TypeRegistry;

// The rider: travels from path point to path point once the run has started, turns toward each point's
// orientation (or toward the enemy in view), narrows the field of view while an enemy is in view, slows
// down in slow zones, dies on touching a volume tagged "Enemy" and finishes after the last point.
class CameraMovement : public Behaviour {
  public:
    static StaticEvent<CameraMovement> onDeath;
    static StaticEvent<CameraMovement> onReachedFinish;

    // Raises onReachedFinish and does nothing else (the kill-count levels end this way).
    void EndMove();

    void OnStartGame();
    void OnKillEnemy();

    bool isDead() const { return _isDead; }
    bool isReachedEnd() const { return _isReachedEnd; }
    int currentPathPoint() const { return _currentPathPoint; }
    float currentMoveSpeed() const { return _currentMoveSpeed; }
    float currentFov() const { return _currentFov; }
    Transform* lookTarget() const { return _lookTarget.get(); }
    std::size_t lookTargetCount() const { return _lookTargets.size(); }
    bool gameIsStarted() const { return _gameIsStarted; }
    Path* path() const { return _path.get(); }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    std::span<const std::string_view> triggerTags() const override;

  private:
    void OnDeath();
    void SetSlowMovement();

    Ref<Camera> _playerCamera;
    Ref<Path> _path;
    float _minDistanceToGoOnNextPoint = 0.1f;
    float _defaultMoveSpeed = 5.0f;
    float _slowMoveSpeed = 2.0f;
    float _currentMoveSpeed = 0.0f;
    float _defaultFov = 60.0f;
    float _slowFov = 45.0f;
    float _smoothFov = 30.0f;
    float _currentFov = 60.0f;
    float _smoothLook = 3.0f;
    int _pathLenght = 0;
    int _currentPathPoint = 0;
    bool _isReachedEnd = false;
    bool _isDead = false;
    Ref<Transform> _lookTarget;
    std::vector<Ref<Transform>> _lookTargets;
    bool _gameIsStarted = false;
};

}  // namespace rb
