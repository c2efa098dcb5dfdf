#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rb {

// Which file a store's write-ahead log belongs to. SQLite takes any "<file>-wal" beside a database for that
// database's log and replays it there; a game killed after its file was replaced (a backup put back) leaves
// the log of the old file, which the next open would replay onto the new one. So the file's identity (its
// device and inode, and its birth time where the file system keeps one, since a freed inode number is
// given out again) is recorded beside it, in "<file>-owner", before its log is written, and a log whose
// record names another file is moved aside, never replayed.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t bornNs = 0;  // 0: not known
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const std::filesystem::path& file);

// Before anything reads the file (its lock held): a log beside it that is not its own (the record names
// another file, or the file is new: there was none, or an empty one) is moved aside with its -shm, to
// "<file>.foreign-log-<YYYYMMDD-HHMMSS>-wal" (and -shm). Returns the line to log, empty when there was
// nothing to do. A log without a record (written before records were kept) is taken as the file's own.
std::string setAsideForeignLog(const std::filesystem::path& file, bool fileIsNew);

// Records `id` as the owner of the file's log when the record says otherwise (a new file, a file that
// replaced another): written whole (a new file renamed over the old), not synced. True when it wrote.
bool recordLogOwner(const std::filesystem::path& file, const FileIdentity& id);
// Makes the record durable before the log gets what must last: the record synced, and its folder unless
// the caller syncs that itself. 0 or an errno value.
int syncLogOwner(const std::filesystem::path& file, bool folderToo);

}  // namespace rb
