#pragma once

#include <filesystem>
#include <memory>
#include <string>

// The captured events and the pointer: tests of the engines made here read the one and drive the other.
#include "platform/events/RaisedEvent.h"
#include "platform/input/Pointer.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/EngineOptions.h"
#include "platform/scene/TypeRegistry.h"

namespace rb::test {

// Where test scene files live.
inline std::filesystem::path fixtureDir() {
    return RAILBLADE_FIXTURE_DIR;
}

// A quiet engine over a given registry and asset folder, with a fixed seed.
inline std::unique_ptr<Engine> makeEngine(const TypeRegistry& types, std::filesystem::path assets = {},
                                          std::uint64_t seed = 1) {
    EngineOptions o;
    o.assetDir = std::move(assets);
    o.seed = seed;
    o.logEcho = Log::Echo::Silent;
    return std::make_unique<Runtime>(types, std::move(o));
}

inline void stepFrames(Engine& e, int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) e.step(dt);
}

}  // namespace rb::test
