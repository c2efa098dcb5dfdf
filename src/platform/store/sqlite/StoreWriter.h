#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/store/sqlite/StoreChanges.h"

namespace rb {

class SqliteConnection;

// A key in a log line: quoted, with control bytes escaped so the line stays one line.
std::string quotedStoreKey(std::string_view key);

// Takes the store's changes to its file, so that no sync of the file waits on the thread that makes them.
// Each change handed over (submit) is numbered; one thread of its own (or, Inline, the caller) writes
// them in order, every change whole or not at all: whatever has queued up since its last transaction goes
// into the next one, so a slow disk makes fewer, larger transactions instead of a longer queue, and the
// file always holds the changes up to some number, never a part of one. durable() is the number up to
// which they are in the file.
//
// A transaction that fails (full disk, I/O error) is reported and kept; it goes again with the next
// change, and once more at close. Before each transaction, and at close, the writer checks that the path
// still names the file it opened (device and inode): a file replaced or removed under it is never written;
// the writer empties its log into the file it opened (SQLite leaves the log of a moved file behind, where
// the next file at the path would take it for its own), closes it, and keeps every later change unwritten.
//
// What it has to say (a failed write, a file let go of) is queued as log lines for the owner's thread to
// write: takeReports.
class StoreWriter {
  public:
    enum class Mode { Thread, Inline };
    // The end of the line that says the store goes on without its file.
    static constexpr const char* kInMemory = ": running on an in-memory store, progress will not be saved";

    StoreWriter(std::filesystem::path file, std::unique_ptr<SqliteConnection> connection, Mode mode);
    // Closes as close() does, its answer dropped.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues one change (all of it lands or none of it); returns its number (1, 2, ...).
    std::uint64_t submit(StoreChanges changes);
    // Changes numbered up to this are in the file. Any thread.
    std::uint64_t durable() const;
    // The number of the latest change submitted.
    std::uint64_t submitted() const;
    // Blocks until the writer has tried every change submitted so far. True when all of them are in the
    // file.
    bool waitUntilTried();
    // False once the file has been let go of (replaced or removed under the store).
    bool holdsFile() const;
    // Keys whose latest change is not in the file yet: queued, under way, or failed.
    std::vector<std::string> unwrittenKeys() const;
    // The log lines queued since the last call, oldest first.
    std::vector<std::string> takeReports();
    // Writes what is queued, tries what failed once more, and closes the file (the last checkpoint).
    // Returns the keys whose changes never reached the file while it was still the store's; empty when
    // it was let go of. Later submits are kept unwritten.
    std::vector<std::string> close();

  private:
    void run();
    // One pass: takes what is queued, writes it with what failed before. Called with the lock held;
    // unlocks while the file is written.
    void writeOnce(std::unique_lock<std::mutex>& lock);
    // The last pass and the file closed; with the lock held.
    void finish(std::unique_lock<std::mutex>& lock);
    // Without the lock. False (after letting go of the file) when the path no longer names the file that
    // was opened.
    bool fileStillOurs();
    void letGoOfFile(const std::string& what);

    const std::filesystem::path file_;
    const Mode mode_;
    std::uint64_t device_ = 0;  // the file opened, as the system names it
    std::uint64_t inode_ = 0;
    // The writer's own: only the writing pass touches these.
    std::unique_ptr<SqliteConnection> connection_;
    StoreChanges failed_;  // what the last transaction could not write; goes again with the next
    // Shared, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;   // the writer: something queued, or closing
    std::condition_variable tried_;  // waiters: a pass ended
    StoreChanges queued_;
    std::vector<std::string> passKeys_;  // the keys of the pass under way, or of the one that failed
    std::uint64_t submitted_ = 0;
    std::uint64_t taken_ = 0;  // the highest number a pass has taken
    std::uint64_t triedUpTo_ = 0;
    std::uint64_t durable_ = 0;
    bool closing_ = false;
    bool closed_ = false;
    bool holdsFile_ = true;
    std::vector<std::string> reports_;
    std::thread thread_;
};

}  // namespace rb
