/*
 * Carries what the enemy types share: zone subscriptions, contact filtering, walking and dying.
 * While the enemy is enabled, zone contacts arrive as calls to virtual handlers and sword contacts
 * go to DealDamage, from which a derived type calls RunDeathSequence. That sequence is guarded by
 * `_isDead`, which nothing here resets, and ends by passing the blade's transform to the slicer.
 */
#include "enemies/Enemy.h"

#include <array>

#include "enemies/EnemyRange.h"
#include "enemies/EnemySlow.h"
#include "platform/anim/Animator.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/slicer/Sliceable.h"
#include "platform/time/GameTime.h"

namespace rb {

StaticEvent<Enemy> Enemy::onDeath("Enemy.onDeath");
StaticEvent<Enemy> Enemy::onShoot("Enemy.onShoot");

std::optional<std::string> Enemy::checkLayout(const Enemy& enemy) {
    const GameObject& go = enemy.gameObject();
    if (!go.getComponent<Sliceable>())
        return "an enemy needs a Sliceable on its own object (it is cut at death)";
    if (!go.getComponent<Collider>()) return "an enemy needs its body volume (a Collider) on its own object";
    return std::nullopt;
}

// The routine outlives the call that starts it, so `speed` must point to something that lives as
// long, such as a field of the enemy. The time test comes before each step and includes equality,
// so even a duration of 0 moves once. With frames of 0.5 s and a duration of 1, steps are taken at
// elapsed 0, 0.5 and 1.0, three in all.
Routine Enemy::Walk(float duration, const float* speed, WalkDirection direction, WalkEnd end) {
    if (Animator* animator = _animator.get()) animator->setTrigger("Walk");
    float elapsed = 0.0f;
    while (elapsed <= duration) {
        Transform& t = transform();
        const glm::vec3 step = t.forward() * *speed * time().deltaTime();
        t.setPosition(direction == WalkDirection::Forward ? t.position() + step : t.position() - step);
        co_await WaitForEndOfFrame{};
        elapsed += time().deltaTime();
    }
    if (end == WalkEnd::Attack) {
        if (Animator* animator = _animator.get()) animator->setTrigger("Attack");
    }
}

void Enemy::onEnable() {
    // Found on the object at each enable, since it is not among the registered fields.
    _slicer = gameObject().getComponent<Sliceable>();
    if (EnemyRange* range = _range.get()) {
        // A call through a pointer to a virtual member still dispatches, so the derived type's
        // override runs.
        range->onPlayerEnter.add<&Enemy::OnPlayerEnterRangeZone>(this);
        _subscribedRange = range;
    }
    if (EnemySlow* slow = _slow.get()) {
        slow->onPlayerEnter.add<&Enemy::OnPlayerEnterSlowZone>(this);
        _subscribedSlow = slow;
    }
}

void Enemy::onDisable() {
    // A zone destroyed meanwhile reads as empty: nothing to remove from it.
    if (EnemyRange* range = _subscribedRange.get())
        range->onPlayerEnter.remove<&Enemy::OnPlayerEnterRangeZone>(this);
    if (EnemySlow* slow = _subscribedSlow.get())
        slow->onPlayerEnter.remove<&Enemy::OnPlayerEnterSlowZone>(this);
    _subscribedRange = nullptr;
    _subscribedSlow = nullptr;
}

std::span<const std::string_view> Enemy::triggerTags() const {
    static constexpr std::array<std::string_view, 1> kTags{"Sword"};
    return kTags;
}

void Enemy::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Sword")) DealDamage(other.transform());
}

void Enemy::OnPlayerEnterSlowZone() {
    if (Animator* animator = _animator.get()) animator->setFloat("Speed", _slowAnimationSpeed);
}

void Enemy::CallOnDeathEvent() {
    if (EnemyRange* range = _range.get()) destroy(range->gameObject());
    if (EnemySlow* slow = _slow.get()) destroy(slow->gameObject());
    if (GameObject* fov = _fov.get()) destroy(*fov);
    onDeath.raise();
}

void Enemy::CallOnShootEvent() {
    onShoot.raise();
}

void Enemy::RunDeathSequence(const Transform& swordTransform, DeathVolumes volumes, DeathRoutines routines) {
    if (_isDead) return;
    // Set before any step that calls out, so an event handler or contact that leads back here
    // returns at once.
    _isDead = true;
    if (Animator* animator = _animator.get()) {
        animator->stopPlayback();
        animator->setEnabled(false);
    }
    switch (volumes) {
        case DeathVolumes::Body:
            if (Collider* body = gameObject().getComponent<Collider>()) body->setEnabled(false);
            break;
        case DeathVolumes::All:
            for (Collider* c : gameObject().getComponents<Collider>()) c->setEnabled(false);
            break;
    }
    CallOnDeathEvent();
    if (ParticleEffect* effect = _deathEffect.get()) effect->play();
    switch (routines) {
        case DeathRoutines::Stop:
            // Ends whatever this enemy has started, such as a Walk between two steps or a rocket
            // salvo in mid-wait.
            stopAllRoutines();
            break;
        case DeathRoutines::Keep:
            break;
    }
    // Comes last because the pieces take the enemy's place: the steps above still act on the whole
    // object.
    if (Sliceable* slicer = _slicer.get()) slicer->Cut(swordTransform);
}

}  // namespace rb
