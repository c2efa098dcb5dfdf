#include "platform/store/sqlite/SqliteStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/log/Log.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/sqlite/DamagedFile.h"
#include "platform/store/sqlite/SqliteConnection.h"

namespace rb {
namespace {

constexpr const char* kInMemory = ": running on an in-memory store, progress will not be saved";

// A key in a log line: quoted, with control bytes escaped so the line stays one line.
std::string quotedKey(std::string_view key) {
    std::string out = "\"";
    for (const char c : key) {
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

// An empty file (SQLite makes a database of it) or one that starts with SQLite's header.
bool looksLikeSqlite(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;  // absent, or unreadable: SQLite's own open says which
    char header[16] = {};
    in.read(header, sizeof header);
    const std::streamsize got = in.gcount();
    return got == 0 || (got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0);
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file, Log& log) {
    return openFile(file, log, nullptr);
}

std::unique_ptr<SqliteStore> SqliteStore::openNamed(const std::filesystem::path& file, Log& log,
                                                    std::string& refusal) {
    refusal.clear();
    return openFile(file, log, &refusal);
}

std::unique_ptr<SqliteStore> SqliteStore::openFile(const std::filesystem::path& file, Log& log,
                                                   std::string* refusal) {
    const std::string name = file.string();
    // The game's own file falls back to memory; a named one is refused instead.
    auto unusable = [&](const std::string& why) -> std::unique_ptr<SqliteStore> {
        if (refusal) {
            *refusal = why;
            return nullptr;
        }
        log.write("store: " + why + kInMemory);
        return std::unique_ptr<SqliteStore>(new SqliteStore(file, log, nullptr));
    };
    constexpr const char* kKept = "; the file is left as it is";

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return unusable("cannot create the folder of " + name + " (" + ec.message() + ")");
    // A named file that is not even an SQLite database is somebody's document, not a damaged store.
    if (refusal && !std::filesystem::is_directory(file, ec) && !looksLikeSqlite(file)) {
        return unusable(name +
                        " is not a saved value store (not an SQLite database); name a store file or a "
                        "new one");
    }

    SqliteConnection::Opened opened = SqliteConnection::open(file);
    switch (opened.fault) {
        case SqliteConnection::OpenFault::None:
            return std::unique_ptr<SqliteStore>(new SqliteStore(file, log, std::move(opened.connection)));
        case SqliteConnection::OpenFault::InUse:
            return unusable(name + " is in use by another process (" + opened.detail + ")");
        case SqliteConnection::OpenFault::CannotCreate:
            return unusable("cannot create " + name + " (" + opened.detail + ")");
        case SqliteConnection::OpenFault::Unusable:
            return unusable("cannot use " + name + " (" + opened.detail + ")" + kKept);
        case SqliteConnection::OpenFault::NotAStore:
            return unusable(name + " is not a saved value store (" + opened.detail + ")" + kKept);
        case SqliteConnection::OpenFault::Damaged:
            break;
    }

    // Damaged: set it aside, untouched, and start afresh beside it. One attempt only.
    const std::string damaged = name + " is damaged (" + opened.detail + ")";
    const std::filesystem::path aside = moveDamagedAside(file, ec);
    if (aside.empty()) return unusable(damaged + " and cannot be moved aside (" + ec.message() + ")");
    const std::string moved = damaged + ": moved it to " + aside.string();
    SqliteConnection::Opened fresh = SqliteConnection::open(file);
    if (fresh.fault != SqliteConnection::OpenFault::None) {
        log.write("store: " + moved);
        return unusable("cannot create a fresh " + name + " (" + fresh.detail + ")");
    }
    log.write("store: " + moved + ", starting with an empty store");
    return std::unique_ptr<SqliteStore>(new SqliteStore(file, log, std::move(fresh.connection)));
}

SqliteStore::SqliteStore(std::filesystem::path file, Log& log, std::unique_ptr<SqliteConnection> connection)
    : file_(std::move(file)), log_(log), connection_(std::move(connection)) {
    struct stat st {};
    if (connection_ && ::stat(file_.c_str(), &st) == 0) {
        device_ = static_cast<std::uint64_t>(st.st_dev);
        inode_ = static_cast<std::uint64_t>(st.st_ino);
    }
}

bool SqliteStore::fileStillOurs() {
    if (!connection_) return false;
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        letGoOfFile("removed");
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_dev) != device_ || static_cast<std::uint64_t>(st.st_ino) != inode_) {
        letGoOfFile("replaced by another file");
        return false;
    }
    return true;
}

void SqliteStore::letGoOfFile(const std::string& what) {
    // What the opened file holds keeps answering reads, from memory, for the rest of the launch.
    std::vector<std::string> stored;
    connection_->keys(stored);
    for (const std::string& key : stored) {
        if (unsaved_.count(key) != 0) continue;
        std::optional<ValueType> type;
        std::optional<StoredValue> value;
        if (connection_->typeOf(key, type) == SQLITE_ROW && type &&
            connection_->read(key, *type, value) == SQLITE_ROW && value) {
            unsaved_.emplace(key, std::move(value));
        }
    }
    // SQLite does not checkpoint on closing a file that has moved: the log stays, and the file that now
    // has the path would replay it at its next open. It is emptied into the file it belongs to first.
    const int emptied = connection_->emptyLog();
    const std::string logFault =
        emptied == SQLITE_OK ? "" : " (its log could not be emptied: " + connection_->error(emptied) + ")";
    connection_.reset();
    log_.write("store: " + file_.string() + " was " + what +
               " while the game ran: the file there now is left untouched" + logFault + kInMemory);
}

SqliteStore::~SqliteStore() {
    // Checked even with nothing to write: a moved file's log must be emptied into it before closing.
    if (!connection_ || !fileStillOurs() || unsaved_.empty()) return;
    retryUnsaved();
    if (unsaved_.empty()) return;
    std::string lost;
    for (const auto& entry : unsaved_) lost += (lost.empty() ? "" : ", ") + quotedKey(entry.first);
    log_.write("store: " + std::to_string(unsaved_.size()) + " value(s) never reached " + file_.string() +
               " and are lost: " + lost);
}

void SqliteStore::readDone(int rc) const {
    if (rc == SQLITE_ROW || rc == SQLITE_DONE || rc == SQLITE_OK) {
        readFaultLogged_ = false;
        return;
    }
    if (readFaultLogged_) return;
    readFaultLogged_ = true;
    log_.write("store: cannot read " + file_.string() + " (" + connection_->error(rc) +
               "): reads yield their defaults until it recovers");
}

std::optional<StoredValue> SqliteStore::read(std::string_view key, ValueType want) const {
    if (!unsaved_.empty()) {
        if (const auto it = unsaved_.find(key); it != unsaved_.end()) {
            if (it->second && valueTypeOf(*it->second) == want) return it->second;
            return std::nullopt;
        }
    }
    if (!connection_) return std::nullopt;
    std::optional<StoredValue> value;
    readDone(connection_->read(key, want, value));
    return value;
}

std::optional<ValueType> SqliteStore::typeOf(std::string_view key) const {
    if (!unsaved_.empty()) {
        if (const auto it = unsaved_.find(key); it != unsaved_.end()) {
            if (!it->second) return std::nullopt;
            return valueTypeOf(*it->second);
        }
    }
    if (!connection_) return std::nullopt;
    std::optional<ValueType> type;
    readDone(connection_->typeOf(key, type));
    return type;
}

bool SqliteStore::hasKey(std::string_view key) const {
    return typeOf(key).has_value();
}

int SqliteStore::getInt(std::string_view key, int fallback) const {
    const std::optional<StoredValue> v = read(key, ValueType::Int);
    return v ? std::get<int>(*v) : fallback;
}

float SqliteStore::getFloat(std::string_view key, float fallback) const {
    const std::optional<StoredValue> v = read(key, ValueType::Float);
    return v ? std::get<float>(*v) : fallback;
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
    std::optional<StoredValue> v = read(key, ValueType::Text);
    return v ? std::get<std::string>(std::move(*v)) : std::string(fallback);
}

std::vector<std::string> SqliteStore::keys() const {
    std::vector<std::string> out;
    if (connection_) readDone(connection_->keys(out));
    if (unsaved_.empty()) return out;
    // Held values override the file: drop what they deleted, add what they set.
    std::vector<std::string> merged;
    merged.reserve(out.size() + unsaved_.size());
    auto held = unsaved_.begin();
    for (std::string& key : out) {
        for (; held != unsaved_.end() && held->first < key; ++held) {
            if (held->second) merged.push_back(held->first);
        }
        if (held != unsaved_.end() && held->first == key) {
            if (held->second) merged.push_back(std::move(key));
            ++held;
        } else {
            merged.push_back(std::move(key));
        }
    }
    for (; held != unsaved_.end(); ++held) {
        if (held->second) merged.push_back(held->first);
    }
    return merged;
}

void SqliteStore::setInt(std::string_view key, int value) {
    write(key, StoredValue{value});
}

void SqliteStore::setFloat(std::string_view key, float value) {
    write(key, StoredValue{value});
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    write(key, StoredValue{std::string(value)});
}

void SqliteStore::deleteKey(std::string_view key) {
    write(key, std::nullopt);
}

int SqliteStore::writeToFile(std::string_view key, const Held& value) {
    return value ? connection_->put(key, *value) : connection_->erase(key);
}

void SqliteStore::hold(std::string_view key, Held value) {
    if (const auto held = unsaved_.find(key); held != unsaved_.end()) {
        held->second = std::move(value);
    } else {
        unsaved_.emplace(std::string(key), std::move(value));
    }
}

void SqliteStore::write(std::string_view key, Held value) {
    if (!grouping_ && connection_) fileStillOurs();
    if (!connection_ || grouping_) {
        hold(key, std::move(value));  // in memory only, or until the group lands
        return;
    }
    const int rc = writeToFile(key, value);
    if (rc == SQLITE_OK) {
        if (const auto held = unsaved_.find(key); held != unsaved_.end()) unsaved_.erase(held);
        if (!unsaved_.empty()) retryUnsaved();
        return;
    }
    log_.write("store: could not " + std::string(value ? "save " : "delete ") + quotedKey(key) +
               (value ? " to " : " from ") + file_.string() + " (" + connection_->error(rc) +
               "): the change holds for this launch only unless a later write gets through");
    hold(key, std::move(value));
}

void SqliteStore::commit(const StoreBatch& batch) {
    if (batch.empty()) return;
    if (!grouping_ && connection_) fileStillOurs();
    if (!connection_ || grouping_) {
        for (const StoreBatch::Write& w : batch.writes()) hold(w.key, w.value);
        return;
    }
    int rc = connection_->begin();
    for (auto w = batch.writes().begin(); rc == SQLITE_OK && w != batch.writes().end(); ++w)
        rc = writeToFile(w->key, w->value);
    std::string fault;
    if (rc != SQLITE_OK) {
        fault = connection_->error(rc);
        connection_->rollback();
    } else if (rc = connection_->commit(); rc != SQLITE_OK) {
        fault = connection_->error(rc);
    }
    if (rc == SQLITE_OK) {
        for (const StoreBatch::Write& w : batch.writes()) {
            if (const auto held = unsaved_.find(w.key); held != unsaved_.end()) unsaved_.erase(held);
        }
        if (!unsaved_.empty()) retryUnsaved();
        return;
    }
    log_.write("store: could not save " + std::to_string(batch.writes().size()) + " values together (" +
               quotedKey(batch.writes().front().key) + " first) to " + file_.string() + " (" + fault +
               "): the changes hold for this launch only unless a later write gets through");
    for (const StoreBatch::Write& w : batch.writes()) hold(w.key, w.value);
}

void SqliteStore::commitGroup() {
    if (!grouping_) return;
    grouping_ = false;
    if (!connection_ || unsaved_.empty()) return;
    // Everything held goes together: the group, and any earlier write that is still waiting for the file.
    StoreBatch batch;
    for (const auto& [key, value] : unsaved_) {
        if (value) {
            batch.setValue(key, *value);
        } else {
            batch.deleteKey(key);
        }
    }
    commit(batch);
}

void SqliteStore::retryUnsaved() {
    // Quietly (each of these has been logged once already), and all in one transaction, so that values
    // that were meant to land together still do.
    if (connection_->begin() != SQLITE_OK) return;
    for (const auto& entry : unsaved_) {
        if (writeToFile(entry.first, entry.second) != SQLITE_OK) {
            connection_->rollback();
            return;
        }
    }
    if (connection_->commit() == SQLITE_OK) unsaved_.clear();
}

}  // namespace rb
