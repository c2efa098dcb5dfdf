// One prefab file through the prefab reader, with every type the game registers. Prefabs, meshes and
// controllers it names come from the game's asset folder, read only; nothing read is kept between inputs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ReaderEngine.h"
#include "platform/scene/SceneLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rb::SceneLibrary::BuiltPrefab built = rb::fuzz::readerEngine().scenes().buildPrefabFromText(
        "fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    if (built.root == nullptr && built.error.empty()) __builtin_trap();  // a fault always says what it is
    if (built.root != nullptr && !built.error.empty()) __builtin_trap();
    return 0;
}
