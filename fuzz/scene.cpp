// One scene file through the scene reader, with every type the game registers. Prefabs, meshes and
// controllers a scene names come from the game's asset folder, read only.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ReaderEngine.h"
#include "platform/scene/SceneLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rb::SceneLibrary::Built built = rb::fuzz::readerEngine().scenes().buildSceneFromText(
        "fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    if (!built.error.empty() && !built.roots.empty()) __builtin_trap();  // nothing is half-loaded
    return 0;
}
