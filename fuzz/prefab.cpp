// One prefab file through the prefab reader, with every type the game registers. Prefabs, meshes and
// controllers it names come from the game's asset folder, read only; nothing read is kept between inputs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/GameTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLibrary.h"

namespace {

rb::Engine& engine() {
    static std::unique_ptr<rb::Engine> e = [] {
        rb::EngineOptions o;
        o.assetDir = RAILBLADE_ASSET_DIR;
        o.seed = 1;
        o.logEcho = rb::Log::Echo::Silent;  // no openStore: an in-memory store
        return std::make_unique<rb::Engine>(rb::gameTypes(), std::move(o));
    }();
    return *e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rb::SceneLibrary::BuiltPrefab built = engine().scenes().buildPrefabFromText(
        "fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    if (built.root == nullptr && built.error.empty()) __builtin_trap();  // a fault always says what it is
    if (built.root != nullptr && !built.error.empty()) __builtin_trap();
    return 0;
}
