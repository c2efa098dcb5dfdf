/*
 * Carries changes from the store to its SQLite file, in transactions run by a worker thread or by
 * the submitting caller. submit merges a change into queued_ and numbers it; writeOnce takes the
 * queue, lays it over what failed before, and applies the result with the mutex released. The
 * counters submitted_, taken_, triedUpTo_ and durable_ follow a change through those stages and
 * drive both condition variables. close triggers the last pass through finish, after which later
 * changes are numbered but stay queued.
 */
#include "platform/store/sqlite/StoreWriter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/store/sqlite/SqliteConnection.h"

namespace rb {

std::string quotedStoreKey(std::string_view key) {
    std::string out = "\"";
    for (const char c : key) {
        // Made unsigned first: where char is signed, bytes from 0x80 up would be negative and
        // count as control bytes. UTF-8 text thus passes unchanged, while a tab becomes \x09 and a
        // quote \x22.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') {
            char escaped[8] = {};
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

StoreWriter::StoreWriter(std::filesystem::path file, std::unique_ptr<SqliteConnection> connection, Mode mode)
    : file_(std::move(file)), mode_(mode), connection_(std::move(connection)) {
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0) {
        device_ = static_cast<std::uint64_t>(st.st_dev);
        inode_ = static_cast<std::uint64_t>(st.st_ino);
    }
    // Started last, once the device and inode are recorded, because the thread reads both without
    // the lock.
    if (mode_ == Mode::Thread) thread_ = std::thread([this] { run(); });
}

StoreWriter::~StoreWriter() {
    close();
}

std::uint64_t StoreWriter::submit(StoreChanges changes) {
    std::unique_lock lock(mutex_);
    // Merging keeps one entry per key: if changes 4 and 5 both set the same key while a pass runs,
    // the next pass writes only the value of 5 and covers both numbers.
    layOver(queued_, std::move(changes));
    const std::uint64_t number = ++submitted_;
    if (closed_) return number;  // nothing writes any more: kept unwritten
    if (mode_ == Mode::Inline) {
        writeOnce(lock);
    } else {
        wake_.notify_one();
    }
    return number;
}

std::uint64_t StoreWriter::durable() const {
    std::lock_guard lock(mutex_);
    return durable_;
}

std::uint64_t StoreWriter::submitted() const {
    std::lock_guard lock(mutex_);
    return submitted_;
}

bool StoreWriter::holdsFile() const {
    std::lock_guard lock(mutex_);
    return holdsFile_;
}

bool StoreWriter::waitUntilTried() {
    std::unique_lock lock(mutex_);
    // The test for closed_ keeps this from blocking forever on a change submitted after the last
    // pass, which nothing will try.
    tried_.wait(lock, [this] { return triedUpTo_ >= submitted_ || closed_; });
    return durable_ == submitted_;
}

std::vector<std::string> StoreWriter::unwrittenKeys() const {
    std::lock_guard lock(mutex_);
    // passKeys_ stands in for the batch, which the writing pass uses without the lock and which
    // cannot be read from here.
    std::vector<std::string> out = passKeys_;
    for (const auto& change : queued_) out.push_back(change.first);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> StoreWriter::takeReports() {
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
}

std::vector<std::string> StoreWriter::close() {
    std::unique_lock lock(mutex_);
    if (closing_) {
        // Another call is already closing, so this one waits for it instead of joining the thread
        // a second time.
        tried_.wait(lock, [this] { return closed_; });
    } else {
        closing_ = true;
        if (mode_ == Mode::Thread) {
            wake_.notify_one();
            // The thread needs the mutex for its last pass, so joining with it held would
            // deadlock.
            lock.unlock();
            thread_.join();
            lock.lock();
        } else {
            finish(lock);
        }
    }
    // letGoOfFile has already queued the line that says progress is not saved, so no keys are
    // listed again.
    if (!holdsFile_) return {};
    std::vector<std::string> lost = passKeys_;
    for (const auto& change : queued_) lost.push_back(change.first);
    std::sort(lost.begin(), lost.end());
    lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
    return lost;
}

void StoreWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Compares with taken_, not durable_: after a failed pass the thread sleeps until a new
        // change or closing, instead of retrying a full disk in a tight loop. Queued work comes
        // before closing.
        wake_.wait(lock, [this] { return submitted_ > taken_ || closing_; });
        if (submitted_ > taken_) {
            writeOnce(lock);
        } else {
            break;
        }
    }
    finish(lock);
}

void StoreWriter::finish(std::unique_lock<std::mutex>& lock) {
    // What failed is tried once more: the disk may have room again by the time the game closes.
    if (submitted_ > taken_ || !failed_.empty()) writeOnce(lock);
    // fileStillOurs may reach letGoOfFile, which locks mutex_ itself; the mutex is not recursive.
    lock.unlock();
    // Checked with nothing to write too: a moved file's log must be emptied into it before it closes.
    if (connection_) fileStillOurs();
    connection_.reset();  // the last checkpoint
    lock.lock();
    closed_ = true;
    tried_.notify_all();
}

void StoreWriter::writeOnce(std::unique_lock<std::mutex>& lock) {
    StoreChanges fresh = std::exchange(queued_, {});
    const std::uint64_t upTo = submitted_;
    taken_ = upTo;
    // What this pass brings that was never tried, for the report should it fail.
    const std::size_t freshCount = fresh.size();
    // Copied now, because fresh is moved into the batch below and the report is put together only
    // after the write.
    const std::string first = fresh.empty() ? "" : fresh.begin()->first;
    const bool deletesOne = freshCount == 1 && !fresh.begin()->second;
    StoreChanges batch = std::move(failed_);
    failed_.clear();
    // Older failures go underneath: failed a=1 and c=3 with fresh a=2 gives a=2 and c=3, so a
    // retry never brings back an older value.
    layOver(batch, std::move(fresh));
    passKeys_.clear();
    for (const auto& change : batch) passKeys_.push_back(change.first);
    lock.unlock();

    int rc = SQLITE_OK;
    std::string fault;
    const bool ours = connection_ && fileStillOurs();
    if (ours && !batch.empty()) {
        rc = connection_->apply(batch);
        if (rc != SQLITE_OK) fault = connection_->error(rc);
    }

    lock.lock();
    if (ours && rc == SQLITE_OK) {
        // The batch held the earlier failures as well, so success covers every number up to upTo:
        // if change 1 failed and change 2 lands, this goes from 0 to 2. Changes submitted during
        // the write have higher numbers and wait for the next pass.
        durable_ = upTo;
        passKeys_.clear();
    } else {
        failed_ = std::move(batch);  // kept for the next pass, or for good once the file is let go of
        // A pass that only retries has a freshCount of 0 and adds no line, as its changes were
        // reported when they first failed.
        if (ours && freshCount > 0) {
            const std::string held = " (" + fault + "): the change" + (freshCount == 1 ? "" : "s") + " hold" +
                                     (freshCount == 1 ? "s" : "") +
                                     " for this launch only unless a later write gets through";
            if (freshCount == 1) {
                reports_.push_back("store: could not " + std::string(deletesOne ? "delete " : "save ") +
                                   quotedStoreKey(first) + (deletesOne ? " from " : " to ") + file_.string() +
                                   held);
            } else {
                reports_.push_back("store: could not save " + std::to_string(freshCount) +
                                   " values together (" + quotedStoreKey(first) + " first) to " +
                                   file_.string() + held);
            }
        }
    }
    // Advances on failure too, so waitUntilTried wakes and reports the failure through durable_.
    triedUpTo_ = upTo;
    tried_.notify_all();
}

bool StoreWriter::fileStillOurs() {
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        letGoOfFile("removed");
        return false;
    }
    // Both numbers are compared because an inode is unique only within its device.
    if (static_cast<std::uint64_t>(st.st_dev) != device_ || static_cast<std::uint64_t>(st.st_ino) != inode_) {
        letGoOfFile("replaced by another file");
        return false;
    }
    return true;
}

void StoreWriter::letGoOfFile(const std::string& what) {
    // SQLite does not checkpoint on closing a file that has moved: the log stays, and the file that now
    // has the path would replay it at its next open. It is emptied into the file it belongs to first.
    const int emptied = connection_->emptyLog();
    const std::string logFault =
        emptied == SQLITE_OK ? "" : " (its log could not be emptied: " + connection_->error(emptied) + ")";
    // Comes after the error text is built, which needs the connection. From here on the null
    // pointer makes writeOnce skip the file and keep its batch in failed_.
    connection_.reset();
    std::lock_guard lock(mutex_);
    holdsFile_ = false;
    reports_.push_back("store: " + file_.string() + " was " + what +
                       " while the game ran: the file there now is left untouched" + logFault + kInMemory);
}

}  // namespace rb
