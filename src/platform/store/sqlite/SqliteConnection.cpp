#include "platform/store/sqlite/SqliteConnection.h"

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include "compat/StdCompat.h"
#include "platform/store/sqlite/LogOwner.h"

namespace rb {
namespace {

// Type codes in the `type` column. Fixed forever: files written by one build are read by the next.
constexpr std::int64_t kIntCode = 0;
constexpr std::int64_t kFloatCode = 1;
constexpr std::int64_t kTextCode = 2;

// No CHECK on `type`: only this code writes it, reads treat an unknown code as absent, and a CHECK makes
// every upsert keep a statement journal, which costs about 40% more per write.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE entries ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  value NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

std::int64_t codeOf(ValueType type) {
    switch (type) {
        case ValueType::Int:
            return kIntCode;
        case ValueType::Float:
            return kFloatCode;
        case ValueType::Text:
            return kTextCode;
    }
    return kTextCode;
}

std::optional<ValueType> typeOfCode(std::int64_t code) {
    if (code == kIntCode) return ValueType::Int;
    if (code == kFloatCode) return ValueType::Float;
    if (code == kTextCode) return ValueType::Text;
    return std::nullopt;  // a hand-edited file: treated as absent
}

int clampToInt(std::int64_t v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Doubles written by this store came from floats and convert back exactly; others (hand-edited) round.
float toFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d > kMax) return std::numeric_limits<float>::infinity();
    if (d < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// Only what SQLite itself calls damage is damage: a full disk, a read-only folder or a failing device
// leave a healthy file that must stay where it is.
SqliteConnection::OpenFault faultOf(int rc, bool existed) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return SqliteConnection::OpenFault::Damaged;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return SqliteConnection::OpenFault::InUse;
    return existed ? SqliteConnection::OpenFault::Unusable : SqliteConnection::OpenFault::CannotCreate;
}

}  // namespace

SqliteConnection::Opened SqliteConnection::open(const std::filesystem::path& file) {
    Opened out;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    const bool existed = std::filesystem::exists(status);
    if (existed && !std::filesystem::is_regular_file(status)) {
        out.fault = OpenFault::NotAStore;
        out.detail =
            std::filesystem::is_directory(status) ? "a folder stands in its place" : "not a regular file";
        return out;
    }

    const bool fresh = !existed || std::filesystem::file_size(file, ec) == 0;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(
        file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    // The handle is owned (and closed) even when opening failed.
    std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db, file));
    if (rc != SQLITE_OK) {
        out.fault = faultOf(rc, existed);
        out.detail = connection->error(rc);
        return out;
    }
    // The file is this connection's for as long as it lives: a second game on it is refused before it
    // reads anything, instead of each writing back its own values over the other's. The lock (flock, apart
    // from SQLite's own byte-range locks) is on the file itself and goes with the process.
    connection->lockFd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (connection->lockFd_ < 0 || ::flock(connection->lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        out.fault = err == EWOULDBLOCK ? OpenFault::InUse : faultOf(SQLITE_CANTOPEN, existed);
        out.detail = err == EWOULDBLOCK ? "another running game holds it"
                                        : std::error_code(err, std::generic_category()).message();
        return out;
    }
    // Nothing has read the file or its log yet: a log left beside it by another file goes aside now. A new
    // file (none, or empty) is this store's to make: its log is recorded as its own before its set-up
    // writes the first frames to it; an existing file once it has passed its checks.
    out.notice = setAsideForeignLog(file, fresh);
    auto recordOwner = [&] {
        if (const std::optional<FileIdentity> id = identityOf(file))
            connection->ownerUnsynced_ = recordLogOwner(file, *id);
    };
    if (fresh) recordOwner();
    // Until the file has passed its checks, closing must not checkpoint: that would write a damaged file's
    // log into it and delete the log, where it is to be set aside as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) {
        out.fault = existed ? OpenFault::Unusable : OpenFault::CannotCreate;
        out.detail = "the file or its folder is read-only";
        return out;
    }
    OpenFault fault = OpenFault::None;
    if (const int checked = connection->check(out.detail, fault); checked != SQLITE_OK) {
        out.fault = fault != OpenFault::None ? fault : faultOf(checked, existed);
        return out;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!fresh) recordOwner();
    out.connection = std::move(connection);
    return out;
}

SqliteConnection::~SqliteConnection() {
    // Statements first: a connection with live statements does not close.
    for (SqliteStatement* s : {&selectAll_, &upsert_, &remove_}) s->finalize();
    sqlite3_close(db_);
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string SqliteConnection::error(int rc) const {
    // The connection's message is the more specific one when it belongs to this failure.
    std::string out =
        db_ != nullptr && sqlite3_extended_errcode(db_) == rc ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // For a failure of the file system, what the system said ("No space left on device").
    const int primary = rc & 0xff;
    const bool fileSystem = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
                            primary == SQLITE_READONLY || primary == SQLITE_PERM;
    if (db_ != nullptr && fileSystem) {
        if (const int errnum = sqlite3_system_errno(db_); errnum != 0) {
            out += ": " + std::error_code(errnum, std::generic_category()).message();
        }
    }
    return out;
}

int SqliteConnection::emptyLog() {
    return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

int SqliteConnection::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int SqliteConnection::queryText(const char* sql, std::string& out) {
    SqliteStatement statement;
    if (const int rc = statement.prepare(db_, sql); rc != SQLITE_OK) return rc;
    SqliteStatement::Use use(statement);
    const int rc = use.step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = use.columnText(0);
    return SQLITE_OK;
}

int SqliteConnection::queryInt(const char* sql, std::int64_t& out) {
    SqliteStatement statement;
    if (const int rc = statement.prepare(db_, sql); rc != SQLITE_OK) return rc;
    SqliteStatement::Use use(statement);
    const int rc = use.step();
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    out = use.columnInt(0);
    return SQLITE_OK;
}

int SqliteConnection::check(std::string& detail, OpenFault& fault) {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Read-only checks first, so a damaged file is moved aside as it was found.
    std::string verdict;
    if (const int rc = queryText("PRAGMA quick_check(1)", verdict); rc != SQLITE_OK) {
        detail = error(rc);
        return rc;
    }
    if (verdict != "ok") {
        fault = OpenFault::Damaged;
        detail = "failed the quick check: " + verdict;
        return SQLITE_CORRUPT;
    }
    std::int64_t version = 0;
    std::int64_t objects = 0;
    int rc = queryInt("PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = queryInt("SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) {
        detail = error(rc);
        return rc;
    }
    if (version > kSchemaVersion) {
        fault = OpenFault::NotAStore;
        detail = "schema version " + std::to_string(version) + " is newer than this build's " +
                 std::to_string(kSchemaVersion);
        return SQLITE_ERROR;
    }
    if (version == 0 && objects != 0) {
        fault = OpenFault::NotAStore;
        detail = "holds tables that are not a saved value store";
        return SQLITE_ERROR;
    }

    // An existing store must have the schema the statements expect before anything is written to it.
    if (version == kSchemaVersion) {
        if (rc = prepareStatements(detail); rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_ERROR) fault = OpenFault::NotAStore;
            return rc;
        }
    }
    // Later schema versions migrate here (version < kSchemaVersion), each step in its own transaction, oldest
    // first, and prepare the statements after the last step.

    // A new file: switching its journal to the log (which rewrites the file's header through a rollback
    // journal) and making the tables would cost seven syncs of their own. Nothing in it needs them yet; the
    // first write settles the file with one sync of it and one of its folder (settleIfNew).
    const bool isNew = version == 0;
    if (rc = exec(isNew ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL"); rc != SQLITE_OK) {
        detail = error(rc);
        return rc;
    }
    std::string mode;
    if (rc = queryText("PRAGMA journal_mode = WAL", mode); rc != SQLITE_OK) {
        detail = error(rc);
        return rc;
    }
    if (mode != "wal") {
        detail = "cannot use a write-ahead log (journal mode stays " + mode + ")";
        return SQLITE_CANTOPEN;
    }

    if (isNew) {
        if (rc = exec(kCreateSchema); rc != SQLITE_OK) {
            detail = error(rc);
            exec("ROLLBACK");
            return rc;
        }
        unsettled_ = true;
        return prepareStatements(detail);
    }
    return SQLITE_OK;
}

int SqliteConnection::prepareStatements(std::string& detail) {
    struct Entry {
        SqliteStatement* statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&selectAll_, "SELECT key, type, value FROM entries"},
        {&upsert_,
         "INSERT INTO entries (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&remove_, "DELETE FROM entries WHERE key = ?1"},
    };
    for (const Entry& e : entries) {
        if (const int rc = e.statement->prepare(db_, e.sql); rc != SQLITE_OK) {
            detail = "wrong schema (" + error(rc) + ")";
            return rc;
        }
    }
    return SQLITE_OK;
}

int SqliteConnection::loadAll(StoreValues& out) {
    out.clear();
    SqliteStatement::Use use(selectAll_);
    int rc = use.step();
    for (; rc == SQLITE_ROW; rc = use.step()) {
        const std::optional<ValueType> type = typeOfCode(use.columnInt(1));
        if (!type) continue;
        StoredValue value;
        switch (*type) {
            case ValueType::Int:
                value = StoredValue{clampToInt(use.columnInt(2))};
                break;
            case ValueType::Float:
                // A NaN, which SQLite cannot hold as a REAL, is kept as its bit pattern.
                if (use.columnType(2) == SQLITE_INTEGER) {
                    value = StoredValue{std::bit_cast<float>(static_cast<std::uint32_t>(use.columnInt(2)))};
                } else {
                    value = StoredValue{toFloat(use.columnReal(2))};
                }
                break;
            case ValueType::Text:
                value = StoredValue{use.columnText(2)};
                break;
        }
        out.insert_or_assign(use.columnText(0), std::move(value));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteConnection::apply(const StoreChanges& changes) {
    // The record that the log is this file's must last before anything in the log must. A new file's
    // settling syncs the folder anyway.
    if (ownerUnsynced_ && syncLogOwner(file_, !unsettled_) == 0) ownerUnsynced_ = false;
    auto one = [this](const StoreChanges::value_type& change) {
        return change.second ? put(change.first, *change.second) : erase(change.first);
    };
    // One change is one autocommit statement: the same one sync, without BEGIN and COMMIT.
    if (changes.size() == 1) return one(*changes.begin());
    int rc = begin();
    for (auto change = changes.begin(); rc == SQLITE_OK && change != changes.end(); ++change) {
        rc = one(*change);
    }
    if (rc != SQLITE_OK) {
        rollback();
        return rc;
    }
    return commit();
}

int SqliteConnection::put(std::string_view key, const StoredValue& value) {
    SqliteStatement::Use use(upsert_);
    use.bindText(1, key);
    use.bindInt(2, codeOf(valueTypeOf(value)));
    if (const int* i = std::get_if<int>(&value)) {
        use.bindInt(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) {
            use.bindInt(3, std::bit_cast<std::uint32_t>(*f));
        } else {
            use.bindReal(3, static_cast<double>(*f));
        }
    } else {
        use.bindText(3, std::get<std::string>(value));
    }
    const int rc = use.step();
    return rc == SQLITE_DONE ? settleIfNew() : rc;
}

int SqliteConnection::erase(std::string_view key) {
    SqliteStatement::Use use(remove_);
    use.bindText(1, key);
    const int rc = use.step();
    return rc == SQLITE_DONE ? settleIfNew() : rc;
}

int SqliteConnection::begin() {
    return exec("BEGIN IMMEDIATE");
}

int SqliteConnection::commit() {
    const int rc = exec("COMMIT");
    // A COMMIT that fails (a full disk) can leave the transaction open; it must not swallow later writes.
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db_) == 0) rollback();
    return rc == SQLITE_OK ? settleIfNew() : rc;
}

int SqliteConnection::settleIfNew() {
    // Inside a transaction the commit settles.
    if (!unsettled_ || sqlite3_get_autocommit(db_) == 0) return SQLITE_OK;
    // The log goes into the file (no sync: synchronous is still off), then the file and its folder are
    // synced once. Should any step fail, the write reports it and is retried whole by the store; what
    // reached the file unsynced is simply written again.
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_file* file = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc == SQLITE_OK && (file == nullptr || file->pMethods == nullptr)) rc = SQLITE_IOERR_FSYNC;
    if (rc == SQLITE_OK) rc = file->pMethods->xSync(file, SQLITE_SYNC_FULL);
    if (rc == SQLITE_OK) rc = syncFolder();
    if (rc == SQLITE_OK) rc = exec("PRAGMA synchronous = FULL");
    if (rc == SQLITE_OK) unsettled_ = false;
    return rc;
}

int SqliteConnection::syncFolder() {
    // The file's own name in its folder must last too; SQLite syncs the folder only for its journals.
    const char* name = sqlite3_db_filename(db_, "main");
    const std::filesystem::path folder = name != nullptr && *name != '\0'
                                             ? std::filesystem::path(name).parent_path()
                                             : std::filesystem::path();
    if (folder.empty()) return SQLITE_OK;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return SQLITE_IOERR_DIR_FSYNC;
    const int synced = ::fsync(fd);
    ::close(fd);
    return synced == 0 ? SQLITE_OK : SQLITE_IOERR_DIR_FSYNC;
}

void SqliteConnection::rollback() {
    exec("ROLLBACK");
}

}  // namespace rb
