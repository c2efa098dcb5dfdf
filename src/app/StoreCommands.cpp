/*
 * Lets a driver read, write, delete and list the saved values through JSON requests. A request
 * that names a key first goes through a check that returns an error text or nothing. The functions
 * that do the work then read the fields without testing them again, so they must run only after
 * their check has passed. A value travels together with its type, such as "int" with 3, in both
 * directions. All commands work on the engine's value store, which each handler looks up anew.
 */
#include "app/StoreCommands.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "app/Driver.h"
#include "app/Session.h"
#include "platform/store/StoredValue.h"

namespace rb {

namespace {

using Json = Driver::Json;

// The names match those checkSet accepts, so a type taken from an answer can be sent back in
// store.set.
const char* typeText(ValueType t) {
    switch (t) {
        case ValueType::Int:
            return "int";
        case ValueType::Float:
            return "float";
        case ValueType::Text:
            return "text";
    }
    return "text";
}

Json valueJson(const StoredValue& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

// Keys and texts as the game's own: a key of 1 to 256 bytes without NUL (the store would cut it there),
// a text of at most 64 KiB. A 10 MB key or a 50 MB text is not a saved value but a way to fill the disk.
constexpr std::size_t kMaxKeyBytes = 256;
constexpr std::size_t kMaxTextBytes = 64 * 1024;

std::optional<std::string> checkKey(const Json& req) {
    std::string key;
    if (auto f = Driver::stringField(req, "key", key)) return f;
    // Bytes are counted, not letters: "é" takes two in UTF-8, so a key can hold at most 128 of
    // them.
    if (key.empty() || key.size() > kMaxKeyBytes || key.find('\0') != std::string::npos)
        return "\"key\" must be 1 to " + std::to_string(kMaxKeyBytes) + " bytes without NUL";
    return std::nullopt;
}

Json get(ValueStore& store, const Json& req) {
    auto v = readValue(store, req["key"].get<std::string>());
    if (!v) return Json{{"exists", false}, {"type", nullptr}, {"value", nullptr}};
    return Json{{"exists", true}, {"type", typeText(valueTypeOf(*v))}, {"value", valueJson(*v)}};
}

std::optional<std::string> checkSet(const Json& req) {
    std::string type;
    if (auto f = checkKey(req)) return f;
    if (auto f = Driver::stringField(req, "type", type)) return f;
    if (!req.contains("value")) return "store.set needs \"value\"";
    const Json& v = req["value"];
    if (type == "int") {
        long long n = 0;
        if (auto f = Driver::integerIn(v, "value", INT32_MIN, INT32_MAX, n))
            return *f + " (an int of 32 bits)";
    } else if (type == "float") {
        // A float holds at most 3.4e38; beyond that it would be saved as infinity and read back as null.
        const double d = v.is_number() ? v.get<double>() : 0.0;
        // A value that is no number has left d at 0.0, which would pass the range test, so
        // is_number() is tested on its own. 1e39 is finite as a double but above FLT_MAX, so it is
        // refused.
        if (!v.is_number() || !std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
            return "a float value must be a number from -3.4e38 to 3.4e38";
    } else if (type == "text") {
        if (!v.is_string()) return "a text value must be a string";
        // get_ref looks at the string in place, so even a huge text is measured without being
        // copied.
        if (v.get_ref<const std::string&>().size() > kMaxTextBytes)
            return "a text value must be at most " + std::to_string(kMaxTextBytes) + " bytes";
    } else {
        // With other names refused here, the last branch of set can take the type to be text.
        return "\"type\" must be \"int\", \"float\" or \"text\"";
    }
    return std::nullopt;
}

Json set(ValueStore& store, const Json& req) {
    const std::string key = req["key"].get<std::string>();
    const std::string type = req["type"].get<std::string>();
    const Json& v = req["value"];
    if (type == "int") {
        store.setInt(key, v.get<int>());
    } else if (type == "float") {
        // The cast rounds to the nearest float: 0.1 is stored as about 0.100000001.
        store.setFloat(key, static_cast<float>(v.get<double>()));
    } else {
        store.setString(key, v.get<std::string>());
    }
    return Json::object();
}

Json remove(ValueStore& store, const Json& req) {
    store.deleteKey(req["key"].get<std::string>());
    return Json::object();
}

Json dump(ValueStore& store) {
    Json values = Json::object();
    for (const auto& k : store.keys()) {
        auto v = readValue(store, k);
        // A key that yields no value is left out rather than listed with null.
        if (v) values[k] = Json{{"type", typeText(valueTypeOf(*v))}, {"value", valueJson(*v)}};
    }
    return Json{{"values", values}};
}

}  // namespace

void addStoreCommands(Driver& driver, Session& session) {
    Engine& e = session.engine();
    using Recording = Driver::Recording;
    // Reading leaves the game as it is, so it need not be recorded; set and delete are kept so
    // that a replay finds the same saved values.
    driver.add("store.get", Recording::NotNeeded, {"key"}, checkKey,
               [&e](const Json& req) { return get(e.store(), req); });
    driver.add("store.set", Recording::Kept, {"key", "type", "value"}, checkSet,
               [&e](const Json& req) { return set(e.store(), req); });
    driver.add("store.delete", Recording::Kept, {"key"}, checkKey,
               [&e](const Json& req) { return remove(e.store(), req); });
    driver.add("store.dump", [&e](const Json&) { return dump(e.store()); });
}

}  // namespace rb
