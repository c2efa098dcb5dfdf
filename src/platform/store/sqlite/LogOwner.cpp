#include "platform/store/sqlite/LogOwner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "platform/store/sqlite/DamagedFile.h"

namespace rb {
namespace {

std::optional<FileIdentity> readRecord(const std::filesystem::path& file) {
    std::ifstream in(companionOf(file, "-owner"));
    FileIdentity id;
    if (!(in >> id.device >> id.inode >> id.bornNs)) return std::nullopt;
    return id;
}

int syncPath(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int rc = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

}  // namespace

std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
#if defined(STATX_BTIME) && !defined(__EMSCRIPTEN__) && (!defined(__ANDROID__) || __ANDROID_API__ >= 30)
    struct statx sx {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_INO | STATX_BTIME, &sx) == 0) {
        FileIdentity id{(static_cast<std::uint64_t>(sx.stx_dev_major) << 32) | sx.stx_dev_minor, sx.stx_ino,
                        0};
        if ((sx.stx_mask & STATX_BTIME) != 0)
            id.bornNs = static_cast<std::int64_t>(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
        return id;
    }
    return std::nullopt;
#else
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
#if defined(__EMSCRIPTEN__)
    // The page's files are written back from IndexedDB at every load, each with a new inode number: a
    // log would never match its file's record there, and every reload would set the last writes aside.
    // Only this page writes those files, so there the path alone is the file's identity.
    return FileIdentity{};
#else
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), 0};
#endif
#endif
}

std::string setAsideForeignLog(const std::filesystem::path& file, bool fileIsNew) {
    const std::filesystem::path log = companionOf(file, "-wal");
    std::error_code ec;
    const auto size = std::filesystem::file_size(log, ec);
    if (ec || size == 0) return {};  // no log, or nothing in it to replay
    const std::optional<FileIdentity> now = identityOf(file);
    const std::optional<FileIdentity> owner = readRecord(file);
    std::string why;
    if (!now || fileIsNew) {
        why = "there is no file it belongs to (the file was removed while a game ran)";
    } else if (owner && *owner != *now) {
        why = "it is the log of another file (the file was replaced while a game ran)";
    } else {
        return {};
    }
    std::filesystem::path aside;
    for (int n = 1; n <= 1000 && aside.empty(); ++n) {
        std::filesystem::path stem = file;
        stem += ".foreign-log-" + asideStamp() + (n == 1 ? "" : "-" + std::to_string(n));
        if (!std::filesystem::exists(companionOf(stem, "-wal"), ec) &&
            !std::filesystem::exists(companionOf(stem, "-shm"), ec))
            aside = stem;
    }
    if (!aside.empty()) std::filesystem::rename(log, companionOf(aside, "-wal"), ec);
    if (aside.empty() || ec) {
        // Left where it is, it would be replayed: without it the file opens as it is.
        std::filesystem::remove(log, ec);
        return "store: " + log.string() + " is not the log of " + file.string() + ": " + why +
               "; it could not be moved aside and was deleted";
    }
    const std::filesystem::path shm = companionOf(file, "-shm");
    if (std::filesystem::exists(shm, ec)) std::filesystem::rename(shm, companionOf(aside, "-shm"), ec);
    return "store: " + log.string() + " is not the log of " + file.string() + ": " + why + "; moved it to " +
           companionOf(aside, "-wal").string() + ", the file opens without it";
}

bool recordLogOwner(const std::filesystem::path& file, const FileIdentity& id) {
    if (readRecord(file) == id) return false;
    const std::filesystem::path record = companionOf(file, "-owner");
    const std::filesystem::path fresh = companionOf(file, "-owner.new");
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << id.device << ' ' << id.inode << ' ' << id.bornNs << '\n';
        if (!out.flush()) {
            std::error_code ec;
            std::filesystem::remove(fresh, ec);
            // A record that names another file would set this file's own log aside: none is better.
            std::filesystem::remove(record, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(fresh, record, ec);
    if (ec) {
        std::filesystem::remove(fresh, ec);
        std::filesystem::remove(record, ec);
        return false;
    }
    return true;
}

int syncLogOwner(const std::filesystem::path& file, bool folderToo) {
    if (const int rc = syncPath(companionOf(file, "-owner"), O_RDONLY); rc != 0 || !folderToo) return rc;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

}  // namespace rb
