/*
 * Samples a moving segment as game time passes and turns the recent samples into a fading ribbon
 * in world space. update() appends to a deque and drops expired samples from its front; ribbon()
 * only reads that deque, from the newest end, and puts the segment's present position ahead of it.
 * Samples are stored relative to a frame, and the frame's current matrix is applied when drawing,
 * so a moving frame carries the whole trail along.
 */
#include "platform/fx/BladeTrail.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/math/MathUtil.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"

namespace rb {
namespace {

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve, the slope at p1 being
// half of p2 - p0.
glm::vec3 catmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

void BladeTrail::registerType(TypeRegistry& registry) {
    registry.add<BladeTrail>("BladeTrail")
        .field("inner", &BladeTrail::inner)
        .field("outer", &BladeTrail::outer)
        .field("lifetime", &BladeTrail::lifetime)
        .field("color", &BladeTrail::color)
        .field("innerAlpha", &BladeTrail::innerAlpha)
        .field("fullSpeed", &BladeTrail::fullSpeed)
        .field("subdivisions", &BladeTrail::subdivisions)
        .field("additive", &BladeTrail::additive)
        .field("space", &BladeTrail::space)
        .check([](const BladeTrail& t) -> std::optional<std::string> {
            // Written as a negated comparison so that NaN fails too. An infinite lifetime is
            // refused because its samples would never expire.
            if (!(t.lifetime > 0.0f) || !std::isfinite(t.lifetime)) return "lifetime: must be above 0";
            if (!(t.fullSpeed > 0.0f)) return "fullSpeed: must be above 0";
            if (t.subdivisions < 1 || t.subdivisions > 16) return "subdivisions: must lie in 1..16";
            return std::nullopt;
        });
}

glm::mat4 BladeTrail::parentToWorld() const {
    const Transform* frame = space ? space.get() : transform().parent();
    return frame ? frame->localToWorld() : glm::mat4(1.0f);
}

BladeTrail::Sample BladeTrail::sampleNow() const {
    // World space first, then into the frame. With neither `space` nor a parent the frame is the
    // identity, and samples are plain world positions.
    const glm::mat4 toParent = glm::inverse(parentToWorld()) * transform().localToWorld();
    Sample s;
    s.inner = glm::vec3(toParent * glm::vec4(inner, 1.0f));
    s.outer = glm::vec3(toParent * glm::vec4(outer, 1.0f));
    s.time = time().time;
    return s;
}

void BladeTrail::update() {
    const float dt = time().frameDelta;
    // While game time stands still nothing is added or expires, and the speed below is never
    // divided by zero.
    if (!(dt > 0.0f)) return;
    Sample s = sampleNow();
    // The first sample after an empty deque keeps speed 0 and so is transparent. Moving 0.5 units
    // in 0.25 s gives 2.
    if (!samples_.empty()) s.speed = glm::distance(s.outer, samples_.back().outer) / dt;
    samples_.push_back(s);
    // With a lifetime of 0.5, a sample taken at 2.0 goes once the time reaches 2.5.
    while (!samples_.empty() && s.time - samples_.front().time >= static_cast<double>(lifetime)) {
        samples_.pop_front();
    }
}

// Otherwise re-enabling would stretch a ribbon from the old place to the new one.
void BladeTrail::onDisable() {
    samples_.clear();
}

void BladeTrail::ribbon(Ribbon& out) const {
    out.points.clear();
    out.additive = additive;
    if (samples_.empty()) return;
    // Newest first: the blade as it is now, then the samples back in time.
    std::vector<Sample> path;
    path.reserve(samples_.size() + 1);
    Sample head = sampleNow();
    // The head has no earlier step of its own to measure, so it borrows the newest sample's speed.
    head.speed = samples_.back().speed;
    path.push_back(head);
    for (auto it = samples_.rbegin(); it != samples_.rend(); ++it) {
        // If the blade has not moved since the last sample, head and sample coincide; keeping both
        // would make a gap of no length.
        if (it == samples_.rbegin() && glm::distance(it->outer, head.outer) < 1e-5f) continue;
        path.push_back(*it);
    }
    if (path.size() < 2) return;

    const glm::mat4 toWorld = parentToWorld();
    const double now = time().time;
    const auto alphaAt = [&](double time, float speed) {
        // Half way through the lifetime, at half of fullSpeed, alpha is 0.5 * 0.5 = 0.25 of the
        // colour's.
        const float age = math::clamp01(static_cast<float>((now - time) / static_cast<double>(lifetime)));
        const float fade = 1.0f - age;
        return color.a * fade * math::clamp01(speed / fullSpeed);
    };
    const auto add = [&](glm::vec3 in, glm::vec3 outPoint, float alpha) {
        RibbonPoint p;
        p.inner = glm::vec3(toWorld * glm::vec4(in, 1.0f));
        p.outer = glm::vec3(toWorld * glm::vec4(outPoint, 1.0f));
        p.outerColor = glm::vec4(glm::vec3(color), alpha);
        p.innerColor = glm::vec4(glm::vec3(color), alpha * innerAlpha);
        out.points.push_back(p);
    };
    const int steps = std::clamp(subdivisions, 1, 16);
    const std::size_t n = path.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The curve needs a neighbour on each side; at either end of the path the end point stands
        // in for the missing one.
        const Sample& p0 = path[i == 0 ? 0 : i - 1];
        const Sample& p1 = path[i];
        const Sample& p2 = path[i + 1];
        const Sample& p3 = path[std::min(i + 2, n - 1)];
        // Stops short of t = 1, since the next gap starts on that point. Four path points at 4
        // steps give 3 * 4 + 1 = 13 ribbon points, the last added after the loop.
        for (int k = 0; k < steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            const double time = p1.time + (p2.time - p1.time) * static_cast<double>(t);
            const float speed = p1.speed + (p2.speed - p1.speed) * t;
            add(catmullRom(p0.inner, p1.inner, p2.inner, p3.inner, t),
                catmullRom(p0.outer, p1.outer, p2.outer, p3.outer, t), alphaAt(time, speed));
        }
    }
    add(path.back().inner, path.back().outer, 0.0f);  // the oldest end is clear
}

void collectRibbons(Engine& engine, std::vector<Ribbon>& out) {
    for (const auto& root : engine.roots()) {
        for (const BladeTrail* trail : root->getComponentsInChildren<BladeTrail>()) {
            if (!trail->isActiveAndEnabled() || trail->sampleCount() == 0) continue;
            Ribbon r;
            trail->ribbon(r);
            if (r.points.size() >= 2) out.push_back(std::move(r));
        }
    }
}

}  // namespace rb
