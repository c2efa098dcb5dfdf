#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace rb {

// Every file the game reads as an asset (scenes, prefabs, meshes, controllers, sprites, sounds, the font,
// the project settings) is read whole through SDL's file abstraction (SDL_RWops): a plain file on the
// desktop; on a phone a relative path is looked up in the app's files folder, then among the APK's assets.
struct AssetRead {
    enum class Fault { None, Missing, Unreadable, TooLarge };
    Fault fault = Fault::None;
    std::string bytes;
    std::string why;  // SDL's reason when it failed

    bool ok() const { return fault == Fault::None; }
};
// A file longer than `maxBytes` is not read (TooLarge).
AssetRead readAssetFile(const std::filesystem::path& path, std::size_t maxBytes = std::size_t{256} << 20);

}  // namespace rb
