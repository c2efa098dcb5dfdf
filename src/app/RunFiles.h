#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace rb {

// The files one run of the program reads and writes, and the check every file it writes passes before
// anything is opened: an output never names the store (the one named, or the game's default store, with
// their -wal, -shm and -journal files), the recording played back, or another output; it is a regular
// file or a new one in a folder that can take it, and its name holds no NUL.
class RunFiles {
  public:
    explicit RunFiles(const Options& options);

    // Why the command line's files cannot be used, or nullopt: each output checked against the inputs and
    // the other outputs, and a --replay that is not a regular file.
    std::optional<std::string> commandLineFault() const;
    // Why an output `path` cannot be written, or nullopt.
    std::optional<std::string> outputFault(const std::string& path) const;

  private:
    struct Taken {
        std::filesystem::path path;
        std::string what;   // the option it came from ("--trace"), or "--store" for the store's files
        std::string owner;  // as a refusal names it: "a file of the store S", "the --record file"
    };
    std::optional<std::string> fault(const std::string& path, const std::string& what) const;

    Options options_;
    std::vector<Taken> taken_;
};

}  // namespace rb
