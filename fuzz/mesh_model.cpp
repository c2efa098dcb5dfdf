// One model file (assets/meshes/<name>.json) through the mesh model reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/render/MeshModelReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto model =
        rb::MeshModelReader::read(std::string_view(reinterpret_cast<const char*>(data), size), error);
    // Either a model within the bounds, or one line saying why not.
    if (model && model->triangleCount() > rb::MeshModelReader::kMaxTriangles) __builtin_trap();
    if (!model && (error.empty() || error.find('\n') != std::string::npos)) __builtin_trap();
    return 0;
}
