/*
 * Keeps typed values in an ordered map, with every read passing through find and every write
 * through put or deleteKey. Typed getters check the variant's held alternative and return the
 * fallback on a missing key or a different type. A batch is replayed through the same two write
 * paths, so it behaves like the equivalent single calls.
 */
#include "platform/store/MemoryStore.h"

#include "platform/store/StoreBatch.h"

namespace rb {

// The pointer refers into the map: it stays valid while other keys are inserted, but not once this
// entry is erased.
const StoredValue* MemoryStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryStore::put(std::string_view key, StoredValue value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        // The lookup works on the view directly, so an owning key string is built only when the
        // key is new.
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Assigning the variant replaces the type along with the value, so an int key can become
        // text.
        it->second = std::move(value);
    }
}

bool MemoryStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

int MemoryStore::getInt(std::string_view key, int fallback) const {
    const StoredValue* v = find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

float MemoryStore::getFloat(std::string_view key, float fallback) const {
    const StoredValue* v = find(key);
    // No numeric conversion takes place: a key holding int 3 yields the fallback here, not 3.0.
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string MemoryStore::getString(std::string_view key, std::string_view fallback) const {
    const StoredValue* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

void MemoryStore::setInt(std::string_view key, int value) {
    put(key, StoredValue{value});
}

void MemoryStore::setFloat(std::string_view key, float value) {
    put(key, StoredValue{value});
}

void MemoryStore::setString(std::string_view key, std::string_view value) {
    put(key, StoredValue{std::string(value)});
}

void MemoryStore::deleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemoryStore::commit(const StoreBatch& batch) {
    // Order matters when a key repeats: setting it to 1 and then deleting it leaves it absent,
    // while the reverse leaves 1.
    for (const StoreBatch::Write& w : batch.writes()) {
        if (w.value) {
            put(w.key, *w.value);
        } else {
            deleteKey(w.key);
        }
    }
}

std::optional<ValueType> MemoryStore::typeOf(std::string_view key) const {
    const StoredValue* v = find(key);
    if (!v) return std::nullopt;
    return valueTypeOf(*v);
}

std::vector<std::string> MemoryStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    // Map iteration is already in key order, so no sort is needed.
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

}  // namespace rb
