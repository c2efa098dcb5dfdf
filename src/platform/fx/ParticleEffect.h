#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderFrame.h"
#include "platform/scene/Behaviour.h"

namespace rb {

class Engine;
class TypeRegistry;

// A burst of particles: play() spawns `count` particles at the object's world position, each flying off
// at `speed` in a random direction within `spread` degrees of the object's up axis (0: straight up, 90: the
// upper half-space, 180: any direction), spread evenly over that cone. Afterwards the particles live in
// world space (moving the object does not drag them along), fall with `gravity` × the physics world's
// gravity ((0, -9.81, 0) unless the project settings change it), and grow from startSize to endSize and shade
// from color to endColor over their lifetime, all in game time. A particle dies when its age reaches the
// lifetime.
//
// `additive` particles glow (their light adds to what lies behind); with a `stretch` (seconds) each is
// drawn out along its motion into a streak, as sparks are. With `withChildren`, playing the effect also
// plays the effects on its object's children (a burst of chunks with a shower of sparks).
//
// A burst draws its directions from the game's random generator unless `gameRandom` is off: then from the
// effects' own (EffectRandom), so that the effect leaves the game's sequence of rewards and level order as
// it was. The bursts older than that switch keep the game's, so that plays recorded before replay the same.
//
// Playing again adds another burst to the live particles. Play on an effect that is not live (disabled,
// or on an inactive object) does nothing; switching an effect off clears its particles.
class ParticleEffect : public Behaviour {
  public:
    // Scene fields.
    int count = 20;
    float lifetime = 1.0f;  // seconds
    float speed = 3.0f;     // world units per second
    float spread = 30.0f;   // cone half-angle in degrees around the object's up axis
    float gravity = 1.0f;   // multiplier of the world gravity
    float startSize = 0.1f;
    float endSize = 0.0f;
    glm::vec4 color{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool playOnEnable = false;
    bool additive = false;
    float stretch = 0.0f;
    bool withChildren = false;
    bool gameRandom = true;

    void play();
    // The live particles, for the renderer.
    const std::vector<ParticleInstance>& particles() const { return view_; }

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

  private:
    struct Motion {
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
    };

    void shade(std::size_t index);

    std::vector<ParticleInstance> view_;  // position, size and colour of each live particle
    std::vector<Motion> motion_;          // same order as view_
};

// Appends the particles of every live effect in the running scene, in scene order.
void collectParticles(Engine& engine, std::vector<ParticleInstance>& out);

}  // namespace rb
