#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

enum class ValueType { Int, Float, Text };

class StoreBatch;

// The saved value store: a persistent map from text keys to int, float or text values. Each key holds one
// type at a time; a read of a key that is absent, or that holds another type, yields the fallback. Writes
// create or replace the value (and its type) at once. Keys are plain data: any bytes, any length.
// All calls come from the main thread. Writes reach permanent storage when the store can take them there
// (see SqliteStore); a read sees every write made before it at once.
class ValueStore {
  public:
    virtual ~ValueStore() = default;

    virtual bool hasKey(std::string_view key) const = 0;
    // Other type stored, or key absent -> fallback.
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;

    // Creates or replaces, the type included.
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    // An absent key: nothing happens.
    virtual void deleteKey(std::string_view key) = 0;
    // Applies every write of the batch, in order, as one change: after a crash either all of them are in
    // the store or none is.
    virtual void commit(const StoreBatch& batch) = 0;
    // Writes that belong together but come from several places over a few frames (a first launch): from
    // beginGroup on, every write is held, and reads see it at once; commitGroup applies all of them as one
    // transaction, as commit does. A group still open when the store closes is committed then. Outside a
    // group every write is its own transaction, as above. Beginning an open group does nothing.
    virtual void beginGroup() = 0;
    virtual void commitGroup() = 0;

    virtual std::optional<ValueType> typeOf(std::string_view key) const = 0;
    // Every key, sorted bytewise (UTF-8 code unit order), for dumps.
    virtual std::vector<std::string> keys() const = 0;

    // After each frame (the engine calls it): a store that writes its file from a thread of its own logs
    // here what that thread had to report.
    virtual void afterFrame() {}
    // Blocks until every write made so far has been tried on permanent storage; true when all of them are
    // there. For tools that report what is saved (the driver answers after it) and tests; the game never
    // asks the store to flush.
    virtual bool waitUntilWritten() { return true; }
};

}  // namespace rb
