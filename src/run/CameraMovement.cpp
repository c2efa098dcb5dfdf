/*
 * Moves the rider along the path and steers its camera, with events deciding what update aims for.
 * Trigger volumes and kills only change the target speed, target field of view and the queue of
 * look targets; update then applies the speed and blends the view toward its targets. Nothing
 * moves until the start event arrives, and death or the end of the path stops update for good
 * unless start runs again. Both outcomes are announced through static events.
 */
#include "run/CameraMovement.h"

#include <array>

#include <glm/gtx/norm.hpp>

#include "enemies/Bullet.h"
#include "enemies/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"
#include "run/Path.h"
#include "run/StartTutor.h"

namespace rb {

StaticEvent<CameraMovement> CameraMovement::onDeath("CameraMovement.onDeath");
StaticEvent<CameraMovement> CameraMovement::onReachedFinish("CameraMovement.onReachedFinish");

void CameraMovement::registerType(TypeRegistry& registry) {
    registry.add<CameraMovement>("CameraMovement")
        .field("_playerCamera", &CameraMovement::_playerCamera, Need::Required)
        .field("_path", &CameraMovement::_path, Need::Required)
        .field("_minDistanceToGoOnNextPoint", &CameraMovement::_minDistanceToGoOnNextPoint)
        .field("_defaultMoveSpeed", &CameraMovement::_defaultMoveSpeed)
        .field("_slowMoveSpeed", &CameraMovement::_slowMoveSpeed)
        .field("_defaultFov", &CameraMovement::_defaultFov)
        .field("_slowFov", &CameraMovement::_slowFov)
        .field("_smoothFov", &CameraMovement::_smoothFov)
        .field("_smoothLook", &CameraMovement::_smoothLook)
        .field("_currentPathPoint", &CameraMovement::_currentPathPoint)
        .method("EndMove", &CameraMovement::EndMove)
        .check([](const CameraMovement& c) -> std::optional<std::string> {
            if (!c._playerCamera->gameObject().getComponent<Animator>()) {
                return "_playerCamera: the camera's object needs an Animator (its \"Death\" trigger plays at "
                       "death)";
            }
            return std::nullopt;
        });
}

void CameraMovement::onEnable() {
    StartTutor::onClick.add<&CameraMovement::OnStartGame>(this);
    Enemy::onDeath.add<&CameraMovement::OnKillEnemy>(this);
    Bullet::onDead.add<&CameraMovement::OnKillEnemy>(this);
}

// Must mirror onEnable, handler for handler, so that no event keeps calling a disabled rider.
void CameraMovement::onDisable() {
    StartTutor::onClick.remove<&CameraMovement::OnStartGame>(this);
    Enemy::onDeath.remove<&CameraMovement::OnKillEnemy>(this);
    Bullet::onDead.remove<&CameraMovement::OnKillEnemy>(this);
}

// _currentPathPoint is left alone because it is a scene field: a rider may begin partway along the
// path.
void CameraMovement::start() {
    _lookTargets.clear();
    _isReachedEnd = false;
    _isDead = false;
    _pathLenght = _path->lenght();
    _currentMoveSpeed = _defaultMoveSpeed;
    _currentFov = _defaultFov;
}

void CameraMovement::OnStartGame() {
    _gameIsStarted = true;
}

void CameraMovement::update() {
    if (!_gameIsStarted || _isDead || _isReachedEnd) return;
    const Transform& point = _path->GetPoint(_currentPathPoint);
    if (_currentPathPoint >= _pathLenght) {
        // Set before the event is raised, so handlers already see isReachedEnd() as true and
        // update raises it only once.
        _isReachedEnd = true;
        onReachedFinish.raise();
        return;
    }
    const float dt = time().deltaTime();
    Transform& self = transform();

    // Move in a straight line, landing on the point when it is within this frame's step.
    self.setPosition(math::moveTowards(self.position(), point.position(), _currentMoveSpeed * dt));

    // Turn toward the point's orientation, or toward the enemy in view.
    const Transform* look = _lookTarget.get();
    const glm::quat target =
        look ? math::lookRotation(look->position() - self.position(), math::kUp) : point.rotation();
    self.setRotation(math::blendRotation(self.rotation(), target, _smoothLook * dt));

    Camera& camera = *_playerCamera;
    // At 30 degrees per second, the default change from 60 to 45 takes half a second.
    camera.setFieldOfView(math::moveTowards(camera.fieldOfView(), _currentFov, _smoothFov * dt));

    // The comparison is strict, so the distance must be above 0: at 0, a rider standing exactly on
    // the point would never go on to the next.
    if (glm::distance(self.position(), point.position()) < _minDistanceToGoOnNextPoint)
        _currentPathPoint += 1;
}

std::span<const std::string_view> CameraMovement::triggerTags() const {
    // Static because the returned span only points at the array, which must outlive the call. Keep
    // the tags in step with the comparisons in onTriggerEnter.
    static constexpr std::array<std::string_view, 3> kTags{"Enemy", "EnemySlow", "EnemyFov"};
    return kTags;
}

void CameraMovement::onTriggerEnter(Collider& other) {
    const GameObject& go = other.gameObject();
    if (go.compareTag("Enemy")) OnDeath();
    // Leaving the volume does not restore the speed; OnKillEnemy does, once no look target is
    // left.
    if (go.compareTag("EnemySlow")) _currentMoveSpeed = _slowMoveSpeed;
    if (go.compareTag("EnemyFov")) {
        _currentFov = _slowFov;
        _lookTargets.emplace_back(&other.transform());
        // The oldest target stays in view: a second enemy entering waits in the queue until a kill
        // removes the first.
        _lookTarget = _lookTargets.front();
    }
}

void CameraMovement::OnDeath() {
    if (auto* animator = _playerCamera->gameObject().getComponent<Animator>()) {
        animator->setEnabled(true);
        animator->setTrigger("Death");
    }
    // Set before the event, so its handlers read isDead() as true; from here update no longer
    // moves the rider or camera.
    _isDead = true;
    onDeath.raise();
    log().write("\xEF\xA3\xB5 箪桊");
}

// The event names no victim, so each kill or bullet death drops the oldest target. With the queue
// already empty it still restores speed and field of view, which ends a slow zone that added no
// target.
void CameraMovement::OnKillEnemy() {
    if (!_lookTargets.empty()) _lookTargets.erase(_lookTargets.begin());
    if (_lookTargets.empty()) {
        _lookTarget = nullptr;
        _currentMoveSpeed = _defaultMoveSpeed;
        _currentFov = _defaultFov;
    } else {
        _lookTarget = _lookTargets.front();
    }
}

void CameraMovement::EndMove() {
    onReachedFinish.raise();
}

void CameraMovement::SetSlowMovement() {
    _currentMoveSpeed = _slowMoveSpeed;
}

}  // namespace rb
