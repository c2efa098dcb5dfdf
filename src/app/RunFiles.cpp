/*
 * Gathers the paths a run already uses into one list at construction, then tests an output path
 * against that list and the file system. Both public checks share one routine that returns the
 * reason for a refusal as text, or nullopt when the path passes. The command line's outputs are
 * tested under their own option name, and an output named later is tested without one. Nothing is
 * opened or created here, so the answer describes the disk only at the moment of the call.
 */
#include "app/RunFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/store/StorePath.h"

namespace fs = std::filesystem;

namespace rb {

namespace {

// One spelling per file: symbolic links and dot segments resolved as far as the path exists.
fs::path normal(const fs::path& p) {
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p.lexically_normal() : full;
}

bool sameFile(const fs::path& a, const fs::path& b) {
    // Comparing the resolved names also works for files that do not exist yet; equivalent() needs
    // files on disk, and an error from it counts as "different".
    if (normal(a) == normal(b)) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;  // hard links
}

}  // namespace

RunFiles::RunFiles(const Options& options) : options_(options) {
    auto addStore = [this](const fs::path& store) {
        // The empty suffix stands for the store file itself: for "a.db" the list gets a.db,
        // a.db-wal, a.db-shm and a.db-journal.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            taken_.push_back(
                {fs::path(store.string() + suffix), "--store", "a file of the store " + store.string()});
    };
    if (!options.store.empty()) addStore(options.store);
    addStore(defaultStorePath());  // the player's save, whether or not this run plays on it
    for (const auto& [path, what] :
         {std::pair{&options.replay, "--replay"}, std::pair{&options.record, "--record"},
          std::pair{&options.trace, "--trace"}, std::pair{&options.screenshot, "--screenshot"}}) {
        if (!path->empty()) taken_.push_back({*path, what, std::string("the ") + what + " file"});
    }
}

std::optional<std::string> RunFiles::fault(const std::string& path, const std::string& what) const {
    if (path.empty()) return "the file name is empty";
    // access() below reads the name only up to its first NUL, so it would test another file than
    // the string names.
    if (path.find('\0') != std::string::npos) return "the file name holds a NUL character";
    for (const Taken& t : taken_) {
        // An option skips its own entry, or it would always clash with itself. With --record x
        // --trace x, the record check meets the trace entry and answers "--record: x is the
        // --trace file".
        if (t.what != what && sameFile(path, t.path)) return path + " is " + t.owner;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return path + " is not a regular file";
        if (::access(path.c_str(), W_OK) != 0) return path + " cannot be written: " + std::strerror(errno);
        return std::nullopt;
    }
    // A bare name such as "out.txt" has an empty parent, which is_directory() would reject, so it
    // stands for the current folder.
    const fs::path folder =
        fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
    if (!fs::is_directory(folder, ec)) return path + " cannot be made: " + folder.string() + " is no folder";
    // Making a file in a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return path + " cannot be made in " + folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
}

std::optional<std::string> RunFiles::commandLineFault() const {
    if (!options_.replay.empty()) {
        std::error_code ec;
        if (!fs::is_regular_file(options_.replay, ec))
            return "--replay: " + options_.replay.string() +
                   (fs::exists(options_.replay, ec) ? " is not a regular file" : " does not exist");
    }
    for (const auto& [path, what] :
         {std::pair{&options_.record, "--record"}, std::pair{&options_.trace, "--trace"},
          std::pair{&options_.screenshot, "--screenshot"}}) {
        if (path->empty()) continue;
        if (auto why = fault(path->string(), what)) return std::string(what) + ": " + *why;
    }
    return std::nullopt;
}

std::optional<std::string> RunFiles::outputFault(const std::string& path) const {
    // No entry has an empty option name, so the path is tested against the whole list.
    return fault(path, "");
}

}  // namespace rb
