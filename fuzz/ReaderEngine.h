#pragma once
// The engine the scene and prefab harnesses read their files into: every type the game registers, the
// game's asset folder (read only) for the prefabs, meshes and controllers a file names, an in-memory store.
#include <memory>

#include "app/GameTypes.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/EngineOptions.h"

namespace rb::fuzz {

inline Engine& readerEngine() {
    static std::unique_ptr<Engine> e = [] {
        EngineOptions o;
        o.assetDir = RAILBLADE_ASSET_DIR;
        o.seed = 1;
        o.logEcho = Log::Echo::Silent;  // no openStore: an in-memory store
        return std::make_unique<Runtime>(gameTypes(), std::move(o));
    }();
    return *e;
}

}  // namespace rb::fuzz
