/*
 * Spawns bursts of particles, moves them in game time and exposes them for drawing. play() appends
 * to two parallel vectors, one with what is drawn and one with velocity and age; update() advances
 * and compacts both, and shade() derives size and colour from age. An index must mean the same
 * particle in both vectors, so whatever adds, drops or clears entries has to do it to both.
 */
#include "platform/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "platform/fx/EffectRandom.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void ParticleEffect::registerType(TypeRegistry& registry) {
    registry.add<ParticleEffect>("ParticleEffect")
        .field("count", &ParticleEffect::count)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("speed", &ParticleEffect::speed)
        .field("spread", &ParticleEffect::spread)
        .field("gravity", &ParticleEffect::gravity)
        .field("startSize", &ParticleEffect::startSize)
        .field("endSize", &ParticleEffect::endSize)
        .field("color", &ParticleEffect::color)
        .field("endColor", &ParticleEffect::endColor)
        .field("playOnEnable", &ParticleEffect::playOnEnable)
        .field("additive", &ParticleEffect::additive)
        .field("stretch", &ParticleEffect::stretch)
        .field("withChildren", &ParticleEffect::withChildren)
        .field("gameRandom", &ParticleEffect::gameRandom)
        .method("play", &ParticleEffect::play);
}

void ParticleEffect::awake() {
    // Bad numbers from a scene file: said once, then played as nothing.
    if (count < 0 || lifetime < 0.0f || !std::isfinite(lifetime) || spread < 0.0f || spread > 180.0f) {
        log().write("ParticleEffect on \"" + gameObject().path() + "\": count " + std::to_string(count) +
                    ", lifetime " + std::to_string(lifetime) + ", spread " + std::to_string(spread) +
                    ": count and lifetime must not be negative and spread must lie in 0..180");
    }
}

void ParticleEffect::onEnable() {
    if (playOnEnable) play();
}

void ParticleEffect::onDisable() {
    view_.clear();
    motion_.clear();
}

void ParticleEffect::play() {
    if (!isActiveAndEnabled()) return;
    // Runs before the count check, so an effect with a count of 0 can still set off its children.
    // Only direct children are reached, unless they have withChildren set themselves.
    if (withChildren) {
        for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
            for (ParticleEffect* e : gameObject().child(i).getComponents<ParticleEffect>()) e->play();
        }
    }
    if (count <= 0 || !(lifetime > 0.0f)) return;
    // The game's generator is passed in either way, but the effects' own one only reads its seed.
    Random& rng = gameRandom ? random() : service<EffectRandom>().generator(random());
    const glm::vec3 origin = transform().position();
    const glm::quat rotation = transform().rotation();
    // Lower bound for the height along up: 0 degrees gives 1 (straight up), 90 gives 0, 180 gives
    // -1 (the whole sphere).
    const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    view_.reserve(view_.size() + static_cast<std::size_t>(count));
    motion_.reserve(view_.capacity());
    for (int i = 0; i < count; ++i) {
        ParticleInstance p;
        p.position = origin;
        p.stretch = stretch;
        p.additive = additive;
        if (speed ==
            0.0f) {  // a still glow: no direction to draw, so the game's random numbers stay as they were
            view_.push_back(p);
            motion_.push_back({glm::vec3(0.0f), 0.0f});
            shade(view_.size() - 1);
            continue;
        }
        // Uniform over the spherical cap: the height along up is uniform in [cos spread, 1].
        const float y = rng.range(cosSpread, 1.0f);
        const float around = rng.range(0.0f, glm::two_pi<float>());
        // Radius of the unit sphere at height y, which keeps the direction at length 1: y = 0.6
        // gives 0.8. The max guards the root against a rounding error below zero.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const glm::vec3 local{ring * std::cos(around), y, ring * std::sin(around)};
        p.velocity = rotation * local * speed;
        view_.push_back(p);
        motion_.push_back({p.velocity, 0.0f});
        // Must follow both pushes, because shade() reads the age from motion_.
        shade(view_.size() - 1);
    }
}

void ParticleEffect::update() {
    if (view_.empty()) return;
    const float dt = time().deltaTime();
    const glm::vec3 pull = service<PhysicsSystem>().world().gravity() * gravity * dt;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < view_.size(); ++i) {
        Motion& m = motion_[i];
        m.age += dt;
        // An expired particle is skipped without advancing `kept`, so later ones slide down over
        // it in order: if index 1 of 4 dies, 2 and 3 move to 1 and 2. `kept` never passes i, so no
        // unread entry is overwritten.
        if (m.age >= lifetime) continue;
        // Velocity changes before position, so the new speed already counts for this step.
        m.velocity += pull;
        view_[i].position += m.velocity * dt;
        view_[i].velocity = m.velocity;
        view_[kept] = view_[i];
        motion_[kept] = m;
        shade(kept);
        ++kept;
    }
    view_.resize(kept);
    motion_.resize(kept);
}

void ParticleEffect::shade(std::size_t index) {
    // The lifetime is above 0 here: play() spawns nothing otherwise, and update() has dropped any
    // particle whose age reached it. At a quarter of its life a particle going from size 0.1 to 0
    // measures 0.075.
    const float t = math::clamp01(motion_[index].age / lifetime);
    view_[index].size = startSize + (endSize - startSize) * t;
    view_[index].color = glm::mix(color, endColor, t);
}

void collectParticles(Engine& engine, std::vector<ParticleInstance>& out) {
    for (const auto& root : engine.roots()) {
        for (const ParticleEffect* effect : root->getComponentsInChildren<ParticleEffect>()) {
            if (!effect->isActiveAndEnabled()) continue;
            out.insert(out.end(), effect->particles().begin(), effect->particles().end());
        }
    }
}

}  // namespace rb
