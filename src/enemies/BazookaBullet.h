#pragma once

#include <glm/glm.hpp>

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Collider;
class Sliceable;
class TypeRegistry;

// A rocket: follows a fixed ballistic path from where it was enabled, along its launch direction and
// down with the world's gravity (flattened by `_divisorByGravity`), and is removed `_lifeTime` seconds
// after being enabled. A blade cuts it: it turns harmless ("Untagged") and its Sliceable replaces it.
class BazookaBullet : public Behaviour {
  public:
    static StaticEvent<BazookaBullet> onDead;

    bool isSliced() const { return _isSliced; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    std::span<const std::string_view> triggerTags() const override;

  private:
    // The path's gravity term divides by this rather than by 2.
    static constexpr float kGravityDivisor = 2.5f;

    float _flySpeed = 10.0f;
    float _divisorByGravity = 1.0f;
    float _lifeTime = 5.0f;
    Ref<Sliceable> _slicer;
    bool _isSliced = false;
    glm::vec3 _startPosition{0.0f};
    float time = 0.0f;
};

}  // namespace rb
