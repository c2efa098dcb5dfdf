#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/store/TempDir.h"

namespace rb::test {

// A small file system of its own (tmpfs) under a temporary folder, so that a test can fill it up or make
// it read-only, as a full phone or a locked folder would be. Mounting needs root: ok() is false otherwise
// and the test skips.
class TinyDisk {
  public:
    explicit TinyDisk(const char* size = "256k") : options_(std::string("size=") + size) {
        if (dir_.path().empty()) return;
        mounted_ = mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options_.c_str()) == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    ~TinyDisk() {
        if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return dir_ / name; }

    // Writes a filler file until the disk is full; returns its path.
    std::filesystem::path fill() {
        const std::filesystem::path filler = dir_ / "filler";
        std::ofstream out(filler, std::ios::binary);
        const std::vector<char> block(4096, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
        return filler;
    }
    bool setReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0UL);
        return mount(nullptr, dir_.path().c_str(), nullptr, flags, options_.c_str()) == 0;
    }

  private:
    TempDir dir_;
    std::string options_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace rb::test
