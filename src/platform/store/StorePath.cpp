/*
 * Picks the store's location by trying the data folder variable, then the home folder, then a
 * relative path; it only builds the path and creates no folders.
 */
#include "platform/store/StorePath.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace rb {
namespace {

// Relative or empty values are ignored, as the XDG base directory rules ask.
const char* absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty value is rejected too, because its first character is the terminator.
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

}  // namespace

std::filesystem::path defaultStorePath() {
    const std::filesystem::path tail = std::filesystem::path("railblade") / "store.db";
    if (const char* data = absoluteEnv("XDG_DATA_HOME")) return std::filesystem::path(data) / tail;
    const char* home = absoluteEnv("HOME");
    if (home == nullptr) {
        // The record belongs to the C library and later lookups may overwrite it, so pw_dir is
        // copied into a path before returning.
        const passwd* user = getpwuid(getuid());
        if (user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/') home = user->pw_dir;
    }
    if (home != nullptr) return std::filesystem::path(home) / ".local" / "share" / tail;
    return tail;
}

}  // namespace rb
