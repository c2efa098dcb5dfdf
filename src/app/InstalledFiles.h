#pragma once

#include <filesystem>
#include <string_view>

namespace rb {

// The game's own files, found from where the program is rather than from where it was built: `name` (a
// folder: "assets", "java") beside the program (the build tree), else in ../share/railblade/ (an
// installed tree). Empty when neither exists.
std::filesystem::path findInstalled(const std::filesystem::path& programDir, std::string_view name);
// The folder the running program is in (SDL's base path); empty when SDL cannot tell.
std::filesystem::path programDir();
// The asset folder when --assets names none. On a phone: "assets", read from the APK's assets through
// SDL's file abstraction.
std::filesystem::path defaultAssetDir();

}  // namespace rb
