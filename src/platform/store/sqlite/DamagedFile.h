#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace rb {

// "<file><suffix>": the path of a companion of the file ("-wal", "-shm").
std::filesystem::path companionOf(const std::filesystem::path& file, const char* suffix);
// The local time now as "YYYYMMDD-HHMMSS", for the names files are moved aside to.
std::string asideStamp();

// Moves a damaged store file, with its -wal and -shm companions, aside to a new name next to it:
// "<name>.corrupt-<YYYYMMDD-HHMMSS>", with "-2", "-3", ... added when that name is taken. Nothing is
// deleted and no earlier file is overwritten. Returns the new path of the file, or an empty path with `ec`
// set when the file could not be moved (then its companions stay where they are).
std::filesystem::path moveDamagedAside(const std::filesystem::path& file, std::error_code& ec);

}  // namespace rb
