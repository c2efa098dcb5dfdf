#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/ValueStore.h"

namespace rb {

// One stored value of any of the store's types, for code that handles values generically (the automation
// driver's read/set commands, store dumps). The alternatives are in ValueType order.
using StoredValue = std::variant<int, float, std::string>;

ValueType valueTypeOf(const StoredValue& value);

// The value under the key with its stored type, or nothing when the key is absent.
std::optional<StoredValue> readValue(const ValueStore& store, std::string_view key);
// Writes the value with its own type (replacing whatever the key held).
void writeValue(ValueStore& store, std::string_view key, const StoredValue& value);

}  // namespace rb
