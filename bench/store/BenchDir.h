#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace rb::bench {

// A new folder for a benchmark's store files in RAILBLADE_BENCH_DIR, else the system temp folder: put it
// on the disk you mean to measure. Empty when none can be made.
inline std::filesystem::path benchDir() {
    const char* dir = std::getenv("RAILBLADE_BENCH_DIR");
    std::string pattern =
        ((dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) /
         "rb-store-bench-XXXXXX")
            .string();
    return mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
}

}  // namespace rb::bench
