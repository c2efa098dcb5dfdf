#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/StoredValue.h"

namespace rb {

// Writes that must stand or fall together (a whole level line): collected here, then handed to
// ValueStore::commit, which applies all of them in one transaction. Later writes of a key win.
class StoreBatch {
  public:
    struct Write {
        std::string key;
        std::optional<StoredValue> value;  // nullopt: delete the key
    };

    void setInt(std::string_view key, int value) { add(key, StoredValue{value}); }
    void setFloat(std::string_view key, float value) { add(key, StoredValue{value}); }
    void setString(std::string_view key, std::string_view value) {
        add(key, StoredValue{std::string(value)});
    }
    void setValue(std::string_view key, StoredValue value) { add(key, std::move(value)); }
    void deleteKey(std::string_view key) { add(key, std::nullopt); }

    const std::vector<Write>& writes() const { return writes_; }
    bool empty() const { return writes_.empty(); }

  private:
    void add(std::string_view key, std::optional<StoredValue> value) {
        writes_.push_back(Write{std::string(key), std::move(value)});
    }

    std::vector<Write> writes_;
};

}  // namespace rb
