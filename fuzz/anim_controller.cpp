// One animation controller file (assets/anim/<name>.json) through the controller reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/anim/ControllerLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rb::ControllerLoader::Result r =
        rb::ControllerLoader::parse("fuzz.json", std::string_view(reinterpret_cast<const char*>(data), size));
    if ((r.controller == nullptr) == r.error.empty()) __builtin_trap();  // exactly one of the two
    return 0;
}
