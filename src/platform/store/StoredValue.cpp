/*
 * Moves values between the typed store interface and the variant, choosing the matching getter or
 * setter from the type at hand, so a value read from one key and written to another keeps its
 * type.
 */
#include "platform/store/StoredValue.h"

namespace rb {

ValueType valueTypeOf(const StoredValue& value) {
    // The switch relies on the alternatives' positions; a fourth would otherwise be reported as
    // Text by the default case.
    static_assert(std::variant_size_v<StoredValue> == 3);
    switch (value.index()) {
        case 0:
            return ValueType::Int;
        case 1:
            return ValueType::Float;
        default:
            return ValueType::Text;
    }
}

std::optional<StoredValue> readValue(const ValueStore& store, std::string_view key) {
    // Asking for the type first tells an absent key from a stored 0 or empty text, which the
    // getters' fallbacks cannot.
    const std::optional<ValueType> type = store.typeOf(key);
    if (!type) return std::nullopt;
    switch (*type) {
        case ValueType::Int:
            return StoredValue{store.getInt(key)};
        case ValueType::Float:
            return StoredValue{store.getFloat(key)};
        case ValueType::Text:
            return StoredValue{store.getString(key)};
    }
    return std::nullopt;
}

void writeValue(ValueStore& store, std::string_view key, const StoredValue& value) {
    if (const int* i = std::get_if<int>(&value)) {
        store.setInt(key, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        store.setFloat(key, *f);
    } else {
        store.setString(key, std::get<std::string>(value));
    }
}

}  // namespace rb
