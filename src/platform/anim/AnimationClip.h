#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

enum class TrackProperty { LocalPosition, LocalRotation, LocalScale, Active };

// "localPosition", "localRotation", "localScale", "active"; "" when out of range.
const char* enumName(TrackProperty property);

// Key frames of one property of one object. Key times increase strictly and lie in [0, clip length].
// Before the first key the first value holds, after the last key the last value holds. Positions and
// scales are linear between keys, rotations are spherical on the short path (so neighbouring keys must be
// less than 180 degrees apart, which the loader checks), the active flag is a step: the latest key at or
// before the time wins.
struct AnimationTrack {
    int target = 0;  // index into AnimatorController::targetPaths
    TrackProperty property = TrackProperty::LocalPosition;
    std::vector<float> times;
    std::vector<glm::vec3> vectors;    // LocalPosition, LocalScale
    std::vector<glm::quat> rotations;  // LocalRotation
    std::vector<unsigned char> flags;  // Active (0 or 1)

    glm::vec3 sampleVector(float time) const;
    glm::quat sampleRotation(float time) const;
    bool sampleFlag(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds, > 0
    std::vector<AnimationTrack> tracks;
};

}  // namespace rb
