#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/StoredValue.h"
#include "platform/store/ValueStore.h"

namespace rb {

class Log;
class SqliteConnection;

// The saved value store in an SQLite file (see SqliteConnection for the settings). Reads go to the file
// every time; nothing is cached that could differ from it.
//
// Faults never reach game code:
// - A file that SQLite reports as corrupt or not a database is moved aside (see moveDamagedAside) and the
//   store starts empty in a fresh file. Any other file that cannot be used (full disk, read-only folder,
//   locked by another process, a folder or a database that is no store of this build) stays exactly as it
//   is and the store runs in memory for this launch; so it does when no file can be created. Either way
//   one log line says so.
// - A write that fails (disk full, I/O error) logs one line naming the key and the fault. The new value
//   (or the deletion) is then held in memory and answers every read of that key for the rest of the
//   launch; after each later write that succeeds, the held values are written again, and once more when
//   the store is destroyed.
// - A group (beginGroup) holds its writes the same way until commitGroup, which sends them to the file in one
//   transaction; a group that fails to land stays held and is retried as above.
//
// - The file is locked for the life of the store: another store that opens it, in this process or another,
//   finds it in use (see SqliteConnection::open). A file replaced or removed under the running store (a
//   backup put back) is never written: before each write, and when it closes, the store checks that the path
//   still names the file it opened; when it does not, one line says so, every value is kept in memory from
//   then on, and the connection closes, copying its log into the file it opened and deleting the log, so no
//   log of the old file is ever replayed onto the new one.
//
// Not thread-safe: the game calls it from the main thread. The log must outlive the store.
class SqliteStore final : public ValueStore {
  public:
    // The game's own file (the default path): never refused, at worst the store runs in memory.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Log& log);
    // A file the player named. Null, with `refusal` set to one line, when it is no store (a folder, a file
    // that is not an SQLite database, a database of something else) or cannot be opened or created: the
    // player's own files are never moved or played on in memory. Only a damaged store file is set aside.
    static std::unique_ptr<SqliteStore> openNamed(const std::filesystem::path& file, Log& log,
                                                  std::string& refusal);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // False when the store runs in memory because no file could be used.
    bool isPersistent() const { return connection_ != nullptr; }
    const std::filesystem::path& file() const { return file_; }
    // Values that live in memory only: their writes failed, or an open group holds them.
    std::size_t unsavedCount() const { return unsaved_.size(); }

    bool hasKey(std::string_view key) const override;
    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    void commit(const StoreBatch& batch) override;
    void beginGroup() override { grouping_ = true; }
    void commitGroup() override;
    std::optional<ValueType> typeOf(std::string_view key) const override;
    std::vector<std::string> keys() const override;

  private:
    // nullopt: the key was deleted.
    using Held = std::optional<StoredValue>;

    SqliteStore(std::filesystem::path file, Log& log, std::unique_ptr<SqliteConnection> connection);
    // `refusal` null: the game's own file, which falls back to memory; else a named file, refused.
    static std::unique_ptr<SqliteStore> openFile(const std::filesystem::path& file, Log& log,
                                                 std::string* refusal);

    std::optional<StoredValue> read(std::string_view key, ValueType want) const;
    void write(std::string_view key, Held value);
    void hold(std::string_view key, Held value);
    int writeToFile(std::string_view key, const Held& value);
    void retryUnsaved();
    // False (after letting go of the file) when the path no longer names the file that was opened.
    bool fileStillOurs();
    void letGoOfFile(const std::string& what);
    // Logs the first failed read of a run of failures; a successful read ends the run.
    void readDone(int rc) const;

    std::filesystem::path file_;
    Log& log_;
    std::unique_ptr<SqliteConnection> connection_;
    std::map<std::string, Held, std::less<>> unsaved_;
    bool grouping_ = false;
    std::uint64_t device_ = 0;  // the file opened, as the system names it
    std::uint64_t inode_ = 0;
    mutable bool readFaultLogged_ = false;
};

}  // namespace rb
