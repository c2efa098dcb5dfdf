/*
 * Samples one keyed track at a given time. The vector and rotation samplers share segmentAt, which
 * finds the keys around the time and the fraction between them; the flag sampler searches for
 * itself, since a step needs one key only. Each reads the value array of its own kind, which must
 * run parallel to the key times.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cassert>

namespace rb {

const char* enumName(TrackProperty property) {
    switch (property) {
        case TrackProperty::LocalPosition:
            return "localPosition";
        case TrackProperty::LocalRotation:
            return "localRotation";
        case TrackProperty::LocalScale:
            return "localScale";
        case TrackProperty::Active:
            return "active";
    }
    return "";
}

namespace {

struct Segment {
    std::size_t from = 0;
    std::size_t to = 0;
    float t = 0.0f;  // 0 at `from`, 1 at `to`
};

// The pair of keys around `time`; both the same key outside the keyed range.
Segment segmentAt(const std::vector<float>& times, float time) {
    assert(!times.empty() && "a track has at least one key");
    // Finds the first key strictly after the time: with keys at 0, 1 and 3, time 1 gives keys 1
    // and 2 with t 0, and time 2 gives the same keys with t 0.5.
    const auto upper = std::upper_bound(times.begin(), times.end(), time);
    if (upper == times.begin()) return {0, 0, 0.0f};
    if (upper == times.end()) return {times.size() - 1, times.size() - 1, 0.0f};
    const std::size_t to = static_cast<std::size_t>(upper - times.begin());
    const std::size_t from = to - 1;
    // Above zero, because key times increase strictly.
    const float span = times[to] - times[from];
    return {from, to, (time - times[from]) / span};
}

}  // namespace

glm::vec3 AnimationTrack::sampleVector(float time) const {
    assert(vectors.size() == times.size() && "sampling a track that holds no vectors");
    const Segment s = segmentAt(times, time);
    return glm::mix(vectors[s.from], vectors[s.to], s.t);
}

glm::quat AnimationTrack::sampleRotation(float time) const {
    assert(rotations.size() == times.size() && "sampling a track that holds no rotations");
    const Segment s = segmentAt(times, time);
    glm::quat b = rotations[s.to];
    // q and -q are the same rotation; a negative dot product marks the long way round.
    if (glm::dot(rotations[s.from], b) < 0.0f) b = -b;
    return glm::normalize(glm::slerp(rotations[s.from], b, s.t));
}

bool AnimationTrack::sampleFlag(float time) const {
    assert(flags.size() == times.size() && "sampling a track that holds no flags");
    const auto upper = std::upper_bound(times.begin(), times.end(), time);
    const std::size_t index =
        upper == times.begin() ? 0 : static_cast<std::size_t>(upper - times.begin()) - 1;
    return flags[index] != 0;
}

}  // namespace rb
