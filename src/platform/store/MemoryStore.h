#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/store/StoredValue.h"
#include "platform/store/ValueStore.h"

namespace rb {

// The store held in memory only: the same behaviour as the file-backed store, gone when it is destroyed.
// Unit tests use it in place of a file.
class MemoryStore final : public ValueStore {
  public:
    bool hasKey(std::string_view key) const override;
    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;
    void commit(const StoreBatch& batch) override;
    // Nothing to hold: without a file there is nothing a crash could tear.
    void beginGroup() override {}
    void commitGroup() override {}
    std::optional<ValueType> typeOf(std::string_view key) const override;
    std::vector<std::string> keys() const override;

  private:
    const StoredValue* find(std::string_view key) const;
    void put(std::string_view key, StoredValue value);

    // std::string's ordering compares code units as unsigned bytes, the same order the file store sorts by.
    std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace rb
