#pragma once

#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Ribbon.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Engine;
class Transform;
class TypeRegistry;

// The fading trail of a swung blade. Every frame in which game time moves on, the segment from `inner` to
// `outer` (points in the object's own space, along the blade) is sampled in the space of `space` (the
// object's parent when it is empty), the view that carries the blade: the rider's own travel and turns
// leave no smear, only the swing does. Samples live `lifetime` seconds of game time, so the trail keeps its
// length in slow motion and stands still while the game does.
//
// The trail is a ribbon from the blade as it is now back through the samples, smoothed between them
// (a Catmull-Rom curve, `subdivisions` steps a gap). Its alpha is `color`'s, falling with age
// (1 - age / lifetime), with the speed of the outer point when the sample was taken (full from
// `fullSpeed` units per second, none when the blade was still) and across the strip to `innerAlpha` times
// that at the inner edge. `additive` makes it glow (Ribbon).
//
// Scene fields: inner, outer, lifetime, color, innerAlpha, fullSpeed, subdivisions, additive, space.
class BladeTrail : public Behaviour {
  public:
    glm::vec3 inner{0.0f, 0.0f, 0.4f};
    glm::vec3 outer{0.0f, 0.0f, 1.3f};
    float lifetime = 0.12f;
    glm::vec4 color{1.0f};
    float innerAlpha = 0.0f;
    float fullSpeed = 6.0f;
    int subdivisions = 4;
    bool additive = false;
    Ref<Transform> space;

    // The trail in world space as it stands; no points when there is nothing to draw.
    void ribbon(Ribbon& out) const;
    std::size_t sampleCount() const { return samples_.size(); }

    static void registerType(TypeRegistry& registry);

  protected:
    void update() override;
    void onDisable() override;

  private:
    struct Sample {
        glm::vec3 inner{0.0f};  // in the parent's space
        glm::vec3 outer{0.0f};
        double time = 0.0;   // game time when taken
        float speed = 0.0f;  // of the outer point, units per second of game time
    };

    Sample sampleNow() const;
    glm::mat4 parentToWorld() const;

    std::deque<Sample> samples_;  // oldest first
};

// Appends the ribbon of every live trail in the running scene that has one, in scene order.
void collectRibbons(Engine& engine, std::vector<Ribbon>& out);

}  // namespace rb
