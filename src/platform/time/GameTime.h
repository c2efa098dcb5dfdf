#pragma once

#include <cstdint>

namespace rb {

// Frame and physics time. A frame's delta is the real delta capped at maximumDelta, times the time scale;
// physics ticks of fixedDeltaTime game seconds run until fixed time has caught up with game time.
// Inside a physics tick, deltaTime() is the fixed step.
struct GameTime {
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    double time = 0.0;           // game seconds since start (scaled)
    double unscaledTime = 0.0;   // real seconds since start (capped per frame)
    double fixedTime = 0.0;      // game time reached by physics ticks
    float frameDelta = 0.0f;     // scaled delta of this frame
    float unscaledDelta = 0.0f;  // capped real delta of this frame
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;

    float deltaTime() const { return inFixedStep ? kFixedDeltaTime : frameDelta; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
};

}  // namespace rb
