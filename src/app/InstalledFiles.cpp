/*
 * Folders are located from where the program is: SDL's base path gives the program folder, and
 * findInstalled takes the first of two candidates that is a directory.
 */
#include "app/InstalledFiles.h"

#include <SDL.h>

namespace rb {

std::filesystem::path findInstalled(const std::filesystem::path& programDir, std::string_view name) {
    // Otherwise the name would be looked up relative to the working directory.
    if (programDir.empty()) return {};
    std::error_code ec;
    for (const std::filesystem::path& candidate :
         {programDir / name, programDir.parent_path() / "share" / "railblade" / name}) {
        if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
    return {};
}

std::filesystem::path programDir() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    // SDL's path ends in a separator: without it, parent_path() is the folder above.
    std::filesystem::path dir = std::filesystem::path(base).parent_path();
    // The path holds its own copy, and SDL's buffer is the caller's to free.
    SDL_free(base);
    return dir;
}

std::filesystem::path defaultAssetDir() {
#ifdef __ANDROID__
    return "assets";
#else
    return findInstalled(programDir(), "assets");
#endif
}

}  // namespace rb
