#include "platform/files/AssetFile.h"

#include <SDL_error.h>
#include <SDL_rwops.h>

#include <algorithm>
#include <cstdint>

namespace rb {

namespace {

AssetRead fault(AssetRead::Fault what, std::string why = SDL_GetError()) {
    AssetRead r;
    r.fault = what;
    r.why = std::move(why);
    if (r.why.empty()) r.why = "unknown error";
    return r;
}

AssetRead tooLarge(std::size_t maxBytes) {
    return fault(AssetRead::Fault::TooLarge, "longer than " + std::to_string(maxBytes) + " bytes");
}

// The size is a hint only (unknown: -1; 0 for files made as they are read; nonsense for a folder): the
// file is read until its end, and an end before the size promised is a fault.
AssetRead readAll(SDL_RWops* file, std::size_t maxBytes) {
    const Sint64 size = SDL_RWsize(file);
    constexpr Sint64 kReserveAtMost = Sint64{64} << 20;
    AssetRead read;
    char chunk[64 * 1024];
    SDL_ClearError();
    for (;;) {
        const std::size_t got = SDL_RWread(file, chunk, 1, sizeof chunk);
        if (got == 0) break;
        if (got > maxBytes - read.bytes.size()) return tooLarge(maxBytes);
        if (read.bytes.empty() && size > 0) {
            // Readable: the size is believed far enough to refuse a file too long before reading it all.
            if (static_cast<std::uint64_t>(size) > maxBytes) return tooLarge(maxBytes);
            read.bytes.reserve(static_cast<std::size_t>(std::min(size, kReserveAtMost)));
        }
        read.bytes.append(chunk, got);
    }
    // SDL_RWread reports an error and the end alike (0): a read error leaves SDL's error set.
    if (*SDL_GetError() != '\0' || (size > 0 && read.bytes.size() < static_cast<std::size_t>(size)))
        return fault(AssetRead::Fault::Unreadable);
    return read;
}

}  // namespace

AssetRead readAssetFile(const std::filesystem::path& path, std::size_t maxBytes) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return fault(AssetRead::Fault::Missing);
    AssetRead read = readAll(file, maxBytes);
    SDL_RWclose(file);
    return read;
}

}  // namespace rb
