/*
 * Puts a map of typed values in front of an SQLite file: reads come from values_, and changes go
 * to values_ first and then to a StoreWriter. Opening runs through openFile, which loads the whole
 * file into that map or, through one shared failure path, either refuses or builds a store with no
 * writer. A null writer_ is therefore how the other methods recognise a store in memory. Setters,
 * deletions and batches meet in write, which either holds the change in group_ or submits it. The
 * writer's log lines are collected by deliverReports on the calling thread.
 */
#include "platform/store/sqlite/SqliteStore.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "platform/log/Log.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/sqlite/DamagedFile.h"
#include "platform/store/sqlite/SqliteConnection.h"

namespace rb {
namespace {

constexpr const char* kInMemory = StoreWriter::kInMemory;

// An empty file (SQLite makes a database of it) or one that starts with SQLite's header.
bool looksLikeSqlite(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // absent, or unreadable: SQLite's own open says which
    char header[16] = {};
    in.read(header, sizeof header);
    const std::streamsize got = in.gcount();
    // The text has 15 characters and its closing zero byte is the 16th that is compared, so a file
    // holding only the 15 letters fails on length. A file of 1 to 15 bytes is rejected too, while
    // one of 0 bytes passes.
    return got == 0 || (got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0);
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file, Log& log, WriteMode mode) {
    return openFile(file, log, nullptr, mode);
}

std::unique_ptr<SqliteStore> SqliteStore::openNamed(const std::filesystem::path& file, Log& log,
                                                    std::string& refusal, WriteMode mode) {
    // Cleared first, so a string reused from an earlier refusal is empty again when this open
    // succeeds.
    refusal.clear();
    return openFile(file, log, &refusal, mode);
}

// Each way out goes through one of the two lambdas: unusable decides between refusing and memory
// by whether refusal is null, and opened turns a connection into a store.
std::unique_ptr<SqliteStore> SqliteStore::openFile(const std::filesystem::path& file, Log& log,
                                                   std::string* refusal, WriteMode mode) {
    const std::string name = file.string();
    constexpr const char* kKept = "; the file is left as it is";
    // The game's own file falls back to memory; a named one is refused instead.
    auto unusable = [&](const std::string& why) -> std::unique_ptr<SqliteStore> {
        if (refusal) {
            *refusal = why;
            return nullptr;
        }
        log.write("store: " + why + kInMemory);
        // No connection and no values: the constructor then makes no writer, and the store starts
        // empty.
        return std::unique_ptr<SqliteStore>(new SqliteStore(file, log, nullptr, {}, mode));
    };
    // Every value is read once, here; from then on the store answers from memory.
    auto opened = [&](std::unique_ptr<SqliteConnection> connection) -> std::unique_ptr<SqliteStore> {
        StoreValues values;
        // A failed load drops whatever values had already arrived, since unusable starts from an
        // empty map. The connection is still alive here because its error text goes into the
        // message.
        if (const int rc = connection->loadAll(values); rc != SQLITE_OK) {
            return unusable("cannot read " + name + " (" + connection->error(rc) + ")" + kKept);
        }
        return std::unique_ptr<SqliteStore>(
            new SqliteStore(file, log, std::move(connection), std::move(values), mode));
    };
    std::error_code ec;
    // A bare file name has no parent path, so there is no folder to make and ec stays clear. A
    // folder that already exists is no error either.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return unusable("cannot create the folder of " + name + " (" + ec.message() + ")");
    // A named file that is not even an SQLite database is somebody's document, not a damaged store.
    if (refusal && !std::filesystem::is_directory(file, ec) && !looksLikeSqlite(file)) {
        return unusable(name +
                        " is not a saved value store (not an SQLite database); name a store file or a "
                        "new one");
    }

    SqliteConnection::Opened first = SqliteConnection::open(file);
    if (!first.notice.empty()) log.write(first.notice);
    switch (first.fault) {
        case SqliteConnection::OpenFault::None:
            return opened(std::move(first.connection));
        case SqliteConnection::OpenFault::InUse:
            return unusable(name + " is in use by another process (" + first.detail + ")");
        case SqliteConnection::OpenFault::CannotCreate:
            return unusable("cannot create " + name + " (" + first.detail + ")");
        case SqliteConnection::OpenFault::Unusable:
            return unusable("cannot use " + name + " (" + first.detail + ")" + kKept);
        case SqliteConnection::OpenFault::NotAStore:
            return unusable(name + " is not a saved value store (" + first.detail + ")" + kKept);
        case SqliteConnection::OpenFault::Damaged:
            // Only this fault goes on below the switch; the other cases have returned, so nothing
            // but a damaged file is ever moved.
            break;
    }

    // Damaged: set it aside, untouched, and start afresh beside it. One attempt only.
    const std::string damaged = name + " is damaged (" + first.detail + ")";
    const std::filesystem::path aside = moveDamagedAside(file, ec);
    if (aside.empty()) return unusable(damaged + " and cannot be moved aside (" + ec.message() + ")");
    const std::string moved = damaged + ": moved it to " + aside.string();
    SqliteConnection::Opened fresh = SqliteConnection::open(file);
    if (fresh.fault != SqliteConnection::OpenFault::None) {
        // Logged on its own before failing, because the file has already been moved: with a named
        // file, the refusal text alone would not say where it went.
        log.write("store: " + moved);
        return unusable("cannot create a fresh " + name + " (" + fresh.detail + ")");
    }
    log.write("store: " + moved + ", starting with an empty store");
    return opened(std::move(fresh.connection));
}

SqliteStore::SqliteStore(std::filesystem::path file, Log& log, std::unique_ptr<SqliteConnection> connection,
                         StoreValues values, WriteMode mode)
    : file_(std::move(file)), log_(log), values_(std::move(values)) {
    // Uses the member file_, since the parameter file was moved from in the initializer list.
    // Without a connection writer_ stays null for the life of the store.
    if (connection) writer_ = std::make_unique<StoreWriter>(file_, std::move(connection), mode);
}

SqliteStore::~SqliteStore() {
    if (!writer_) return;
    // A group still open is handed over before the writer closes; otherwise its changes would stay
    // in group_ and be missing from the file and from the list of lost keys.
    if (grouping_) commitGroup();
    const std::vector<std::string> lost = writer_->close();
    // Comes after close, because the last pass can queue lines of its own, and before the line on
    // lost values, so the cause is logged ahead of the result.
    deliverReports();
    if (lost.empty()) return;
    std::string names;
    for (const std::string& key : lost) names += (names.empty() ? "" : ", ") + quotedStoreKey(key);
    log_.write("store: " + std::to_string(lost.size()) + " value(s) never reached " + file_.string() +
               " and are lost: " + names);
}

void SqliteStore::deliverReports() {
    if (!writer_) return;
    // takeReports empties the queue as it returns it, so a line is logged once however often this
    // runs.
    for (std::string& line : writer_->takeReports()) log_.write(line);
}

bool SqliteStore::waitUntilWritten() {
    if (!writer_) return false;
    // Covers submitted changes only: what an open group holds has no number yet and is not waited
    // for.
    const bool written = writer_->waitUntilTried();
    deliverReports();
    return written && writer_->holdsFile();
}

std::size_t SqliteStore::unsavedCount() const {
    if (!writer_) return values_.size();  // in memory from the start: every value
    std::vector<std::string> keys = writer_->unwrittenKeys();
    for (const auto& held : group_) keys.push_back(held.first);
    // A key can be both with the writer and in the open group, so duplicates are removed before
    // counting: a and b unwritten with b and c held gives 3, not 4.
    std::sort(keys.begin(), keys.end());
    return static_cast<std::size_t>(std::unique(keys.begin(), keys.end()) - keys.begin());
}

const StoredValue* SqliteStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<ValueType> SqliteStore::typeOf(std::string_view key) const {
    const StoredValue* v = find(key);
    return v ? std::optional<ValueType>(valueTypeOf(*v)) : std::nullopt;
}

bool SqliteStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

int SqliteStore::getInt(std::string_view key, int fallback) const {
    const StoredValue* v = find(key);
    // The stored type must match exactly and nothing is converted: with 2.5f stored under the key,
    // getInt with fallback 7 returns 7. getFloat and getString follow the same rule.
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

float SqliteStore::getFloat(std::string_view key, float fallback) const {
    const StoredValue* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    const StoredValue* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

std::vector<std::string> SqliteStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

// Values in memory change before the change is grouped or submitted, so a read straight after a
// write sees it, even inside an open group. The values are copied here because the changes
// themselves are moved on below.
void SqliteStore::write(StoreChanges changes) {
    for (const auto& [key, value] : changes) {
        if (value) {
            values_.insert_or_assign(key, *value);
        } else if (const auto it = values_.find(key); it != values_.end()) {
            values_.erase(it);
        }
    }
    if (grouping_) {
        // Later writes replace earlier ones of the same key, so setting a key to 1 and then 2 in a
        // group sends only 2. A deletion is kept as an entry, since the file may still hold the
        // key.
        layOver(group_, std::move(changes));
        return;
    }
    if (!writer_) return;
    writer_->submit(std::move(changes));
    deliverReports();
}

void SqliteStore::setInt(std::string_view key, int value) {
    write(StoreChanges{{std::string(key), StoredValue{value}}});
}

void SqliteStore::setFloat(std::string_view key, float value) {
    write(StoreChanges{{std::string(key), StoredValue{value}}});
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    write(StoreChanges{{std::string(key), StoredValue{std::string(value)}}});
}

void SqliteStore::deleteKey(std::string_view key) {
    write(StoreChanges{{std::string(key), std::nullopt}});
}

void SqliteStore::commit(const StoreBatch& batch) {
    if (batch.empty()) return;
    StoreChanges changes;
    // Writes are taken in batch order, so the last one for a key wins. The whole batch then makes
    // one call to write, and so counts as one change unless a group absorbs it.
    for (const StoreBatch::Write& w : batch.writes()) changes.insert_or_assign(w.key, w.value);
    write(std::move(changes));
}

void SqliteStore::commitGroup() {
    if (!grouping_) return;
    // The flag does not count nesting: the first commitGroup ends the group however many times
    // beginGroup was called, and a second one does nothing.
    grouping_ = false;
    if (group_.empty() || !writer_) {
        // An empty group is not submitted, so it uses no number. Without a writer the held changes
        // can be dropped, as values_ already has them.
        group_.clear();
        return;
    }
    // The exchange leaves group_ definitely empty for the next group, which a plain move would not
    // promise.
    writer_->submit(std::exchange(group_, {}));
    deliverReports();
}

}  // namespace rb
