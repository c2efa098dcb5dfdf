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
#include "platform/store/sqlite/StoreChanges.h"
#include "platform/store/sqlite/StoreWriter.h"

namespace rb {

class Log;
class SqliteConnection;

// The saved value store in an SQLite file (see SqliteConnection for the settings). Every value is held in
// memory as well: reads answer from there at once, and never wait on the disk. Writes change the values
// in memory and go to the file through a StoreWriter, in order, each write (a batch, a group) in one
// transaction, from a thread of the writer's own: no sync of the file waits on the game's thread. The file
// is the store's alone while it is open (locked, see below), so what is held in memory is what the file
// holds, plus what is still on its way to it.
//
// Faults never reach game code:
// - A file that SQLite reports as corrupt or not a database is moved aside (see moveDamagedAside) and the
//   store starts empty in a fresh file. Any other file that cannot be used (full disk, read-only folder,
//   locked by another process, a folder or a database that is no store of this build) stays exactly as it
//   is and the store runs in memory for this launch; so it does when no file can be created. Either way
//   one log line says so.
// - A write that fails (disk full, I/O error) logs one line naming the key and the fault. The new value
//   (or the deletion) keeps answering reads for the rest of the launch; it goes to the file again with
//   each later write, and once more when the store is destroyed. What never got there is named in one line
//   then.
// - A group (beginGroup) holds its writes until commitGroup, which hands them to the writer as one
//   change; a group that fails to land is retried as above.
// - The file is locked for the life of the store: another store that opens it, in this process or another,
//   finds it in use (see SqliteConnection::open). A file replaced or removed under the running store (a
//   backup put back) is never written (see StoreWriter): one line says so and the launch goes on in memory.
//
// The writer's lines reach the log on the game's thread: at afterFrame, waitUntilWritten, the next write,
// and when the store is destroyed. Calls come from one thread (the main thread). The log must outlive the
// store.
class SqliteStore final : public ValueStore {
  public:
    using WriteMode = StoreWriter::Mode;

    // The game's own file (the default path): never refused, at worst the store runs in memory.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, Log& log,
                                             WriteMode mode = kDefaultWriteMode);
    // A file the player named. Null, with `refusal` set to one line, when it is no store (a folder, a file
    // that is not an SQLite database, a database of something else) or cannot be opened or created: the
    // player's own files are never moved or played on in memory. Only a damaged store file is set aside.
    static std::unique_ptr<SqliteStore> openNamed(const std::filesystem::path& file, Log& log,
                                                  std::string& refusal, WriteMode mode = kDefaultWriteMode);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

#ifdef __EMSCRIPTEN__
    // The browser's file system is reached from its main thread; the page mirrors it after each frame.
    static constexpr WriteMode kDefaultWriteMode = WriteMode::Inline;
#else
    static constexpr WriteMode kDefaultWriteMode = WriteMode::Thread;
#endif

    // False when the store runs in memory: no file could be used, or the file was let go of.
    bool isPersistent() const {
        return writer_ && writer_->holdsFile();
    }
    const std::filesystem::path& file() const {
        return file_;
    }
    // Values not in the file (yet): on their way to it, failed, or held by an open group.
    std::size_t unsavedCount() const;
    // How many of the writes made since the store opened (a write outside a group, a batch, a group each
    // count one) are in the file: the first that many, each whole. Any thread.
    std::uint64_t durableWrites() const {
        return writer_ ? writer_->durable() : 0;
    }
    // How many of them have been handed to the writer.
    std::uint64_t writesMade() const {
        return writer_ ? writer_->submitted() : 0;
    }

    bool hasKey(std::string_view key) const override;
    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    void commit(const StoreBatch& batch) override;
    void beginGroup() override {
        grouping_ = true;
    }
    void commitGroup() override;
    std::optional<ValueType> typeOf(std::string_view key) const override;
    std::vector<std::string> keys() const override;
    void afterFrame() override {
        deliverReports();
    }
    bool waitUntilWritten() override;

  private:
    SqliteStore(std::filesystem::path file, Log& log, std::unique_ptr<SqliteConnection> connection,
                StoreValues values, WriteMode mode);
    // `refusal` null: the game's own file, which falls back to memory; else a named file, refused.
    static std::unique_ptr<SqliteStore> openFile(const std::filesystem::path& file, Log& log,
                                                 std::string* refusal, WriteMode mode);

    const StoredValue* find(std::string_view key) const;
    void write(StoreChanges changes);
    void deliverReports();

    std::filesystem::path file_;
    Log& log_;
    StoreValues values_;  // every value, as the file holds it once the writer has caught up
    StoreChanges group_;  // held by an open group
    bool grouping_ = false;
    std::unique_ptr<StoreWriter> writer_;  // none: in memory from the start
};

}  // namespace rb
