#pragma once

#include <optional>
#include <string>

#include "enemies/EnemyRange.h"
#include "enemies/EnemySlow.h"
#include "platform/anim/Animator.h"
#include "platform/events/GameEvent.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

class Collider;
class GameObject;
class Sliceable;
class Transform;

// The base of every enemy. It subscribes to its own zones while enabled, hands a blade's contact
// (a volume tagged "Sword") to DealDamage, and runs the death sequence the enemy types share.
//
// Scene layout: the enemy's object carries the enemy behaviour, its Sliceable and its body volume (the
// first Collider on the object). `_range`, `_animator` and `_deathEffect` are required.
class Enemy : public Behaviour {
  public:
    static StaticEvent<Enemy> onDeath;
    static StaticEvent<Enemy> onShoot;

    bool isDead() const { return _isDead; }

  protected:
    Enemy() = default;

    // Which volumes of the enemy's own object the death sequence turns off, and whether it stops the
    // enemy's timed sequences.
    enum class DeathVolumes { Body, All };
    enum class DeathRoutines { Stop, Keep };

    virtual void DealDamage(const Transform& swordTransform) = 0;
    virtual void OnPlayerEnterRangeZone() = 0;
    virtual void OnPlayerEnterSlowZone();

    // The melee enemies' walk: the "Walk" trigger, then along the object's forward axis (or against it)
    // for `duration` seconds of game time at the speed `*speed` holds in each frame (it may change while
    // walking), moving once per frame at its end; with WalkEnd::Attack the "Attack" trigger follows.
    enum class WalkDirection { Forward, Backward };
    enum class WalkEnd { Stand, Attack };
    Routine Walk(float duration, const float* speed, WalkDirection direction, WalkEnd end);

    // Destroys the zones, then raises onDeath.
    void CallOnDeathEvent();
    void CallOnShootEvent();
    // Freeze, volumes off, zones removed and onDeath raised, death effect, sequences stopped, the cut.
    // Runs once: a contact through a volume left on afterwards finds the enemy already dead.
    void RunDeathSequence(const Transform& swordTransform, DeathVolumes volumes, DeathRoutines routines);

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(Collider& other) override;
    std::span<const std::string_view> triggerTags() const override;

    // Registers the fields and scene checks every enemy type has.
    template <class T>
    static void addEnemyFields(TypeBuilder<T>& builder) {
        builder.field("_range", &Enemy::_range, Need::Required)
            .field("_slow", &Enemy::_slow)
            .field("_fov", &Enemy::_fov)
            .field("_slowAnimationSpeed", &Enemy::_slowAnimationSpeed)
            .field("_animator", &Enemy::_animator, Need::Required)
            .field("_deathEffect", &Enemy::_deathEffect, Need::Required)
            .check([](const T& enemy) { return checkLayout(enemy); });
    }

    Ref<EnemyRange> _range;
    Ref<EnemySlow> _slow;
    Ref<GameObject> _fov;
    float _slowAnimationSpeed = 0.5f;
    Ref<Animator> _animator;
    Ref<Sliceable> _slicer;
    Ref<ParticleEffect> _deathEffect;

  private:
    static std::optional<std::string> checkLayout(const Enemy& enemy);

    // The subscriptions of onEnable, so that onDisable removes exactly what was added.
    Ref<EnemyRange> _subscribedRange;
    Ref<EnemySlow> _subscribedSlow;
    bool _isDead = false;
};

}  // namespace rb
