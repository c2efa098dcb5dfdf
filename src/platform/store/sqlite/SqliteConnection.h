#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/StoredValue.h"
#include "platform/store/sqlite/SqliteStatement.h"
#include "platform/store/sqlite/StoreChanges.h"

struct sqlite3;

namespace rb {

// One open store file: the SQLite connection with its settings (WAL journal, synchronous=FULL, a busy
// timeout), the checked and versioned schema, and the statements the store runs, prepared once. A set of
// changes is one transaction that has reached the file when apply returns. Calls return SQLite result
// codes; error() describes the latest failure. One thread at a time: the store opens it and reads it on
// the main thread, then hands it to its writer (StoreWriter), which alone uses it from then on.
//
// A new file is set up (write-ahead log switched on, tables made) without syncing, since it holds nothing
// yet that was promised to last; the first write or transaction that succeeds then makes the whole file
// durable with one sync of the file and one of its folder (settle). Until then a crash leaves an empty
// store, or at worst (a power cut) a file that opens as damaged and is set aside, empty as it was.
class SqliteConnection {
  public:
    // The schema this build writes. A file of an older version is migrated on opening, a newer one refused.
    static constexpr int kSchemaVersion = 1;
    static constexpr int kBusyTimeoutMs = 1000;

    enum class OpenFault {
        None,
        Damaged,       // SQLite itself reports the file corrupt or not a database
        NotAStore,     // a folder, or a database that is no store of this build: foreign tables, wrong
                       // columns, a newer schema version
        InUse,         // another running game holds it, or SQLite's lock past the busy timeout
        Unusable,      // the file exists but cannot be used now: full disk, read-only, I/O error, no access
        CannotCreate,  // there is no file and none can be made
    };
    struct Opened {
        std::unique_ptr<SqliteConnection> connection;  // set when fault is None
        OpenFault fault = OpenFault::None;
        std::string detail;  // what went wrong, for the log
        std::string notice;  // a line to log whatever the outcome: a foreign log set aside (LogOwner.h)
    };
    static Opened open(const std::filesystem::path& file);

    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Every value in the file. Values no build writes (an edited file) read safely: a type code it does
    // not know is left out, integers beyond an int are clamped, doubles beyond a float become infinite.
    int loadAll(StoreValues& out);
    // All of the changes in one transaction, or none of them (a failed commit rolls back).
    int apply(const StoreChanges& changes);

    std::string error(int rc) const;

    // Copies the log into the file the connection opened and empties the log. For a file that was moved
    // or removed under the connection, whose closing leaves the log where the next file at the path would
    // take it for its own.
    int emptyLog();

  private:
    SqliteConnection(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

    // Each returns the result code of the first thing that failed, detail saying what it was.
    int check(std::string& detail, OpenFault& fault);
    int prepareStatements(std::string& detail);
    // After a successful write outside a transaction, or a commit: a new file's set-up and every write so
    // far are made durable at once, and later writes sync as usual.
    int settleIfNew();
    int syncFolder();
    int exec(const char* sql);
    int queryText(const char* sql, std::string& out);
    int queryInt(const char* sql, std::int64_t& out);
    int put(std::string_view key, const StoredValue& value);
    int erase(std::string_view key);
    int begin();
    int commit();
    void rollback();

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    int lockFd_ = -1;             // holds the file's lock (see open)
    bool ownerUnsynced_ = false;  // the log's owner was recorded at opening and is not durable yet
    bool unsettled_ = false;      // a new file whose set-up has not been synced yet
    SqliteStatement selectAll_;
    SqliteStatement upsert_;
    SqliteStatement remove_;
};

}  // namespace rb
