#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/store/StoredValue.h"

namespace rb {

// Writes to the store file that stand or fall together, one per key, the last write of a key winning:
// a value to set, or nullopt to delete the key. Sorted bytewise, as the store lists its keys.
using StoreChanges = std::map<std::string, std::optional<StoredValue>, std::less<>>;

// The values of a store, sorted bytewise.
using StoreValues = std::map<std::string, StoredValue, std::less<>>;

// `later` laid over `earlier`: what applying both in order leaves.
inline void layOver(StoreChanges& earlier, StoreChanges&& later) {
    if (earlier.empty()) {
        earlier = std::move(later);
        return;
    }
    for (auto& [key, value] : later) earlier.insert_or_assign(key, std::move(value));
}

}  // namespace rb
