/*
 * Turns JSON values into typed fields and reports failures as text: an empty optional means
 * success, a string is the error message. The readers check the JSON kind through expect, then the
 * range, and the colour and rotation codecs build on readFloats. References are not resolved while
 * reading; they are queued in the LoadContext and settled later by runDeferred. componentAt serves
 * the copying side, where a reference must move to the matching component of a copied object.
 */
#include "platform/scene/FieldCodec.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/math/MathUtil.h"
#include "platform/scene/SceneLibrary.h"

namespace rb {

// Queued reference work writes straight into the fields it was created for, so those fields must
// stay at the same address until this runs. The first failure returns at once and leaves the queue
// filled; only a complete pass empties it.
std::optional<std::string> LoadContext::runDeferred() {
    for (auto& item : deferred_) {
        if (auto e = item.work()) return item.where + ": " + *e;
    }
    deferred_.clear();
    return std::nullopt;
}

namespace detail {

std::string jsonKind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
            break;
    }
    return "an unsupported value";
}

std::optional<std::string> expect(const nlohmann::json& j, bool ok, std::string_view what) {
    if (ok) return std::nullopt;
    return "wrong value type: expected " + std::string(what) + ", found " + jsonKind(j);
}

std::optional<std::string> readInt(const nlohmann::json& j, int& out) {
    if (auto e = expect(j, j.is_number_integer(), "an integer")) return e;
    using Limits = std::numeric_limits<int>;
    // is_number_integer accepts signed and unsigned storage alike, so each is compared in its own
    // 64-bit type before narrowing. 4294967297 is refused here, whereas a plain cast to int would
    // typically give 1.
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max())
                          : j.get<std::int64_t>() >= Limits::min() && j.get<std::int64_t>() <= Limits::max();
    if (!fits) return "value " + j.dump() + " is out of range: expected an integer of 32 bits";
    out = j.get<int>();
    return std::nullopt;
}

std::optional<std::string> readFloat(const nlohmann::json& j, float& out) {
    if (auto e = expect(j, j.is_number(), "a number")) return e;
    const double d = j.get<double>();
    // Checked as a double: 1e39 is finite there but beyond the range of float, so it is refused
    // before the cast.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return "value " + j.dump() + " is out of range: expected a number of at most 3.4e38";
    out = static_cast<float>(d);
    return std::nullopt;
}

// Length and element kinds are checked first, so a wrong shape leaves `out` untouched. A range
// error names the index instead, and by then the earlier elements are already written. `out` must
// point to n consecutive floats.
std::optional<std::string> readFloats(const nlohmann::json& j, float* out, int n, std::string_view what) {
    bool ok = j.is_array() && static_cast<int>(j.size()) == n;
    if (ok) {
        for (const auto& v : j) ok = ok && v.is_number();
    }
    if (auto e = expect(j, ok, what)) return e;
    for (int i = 0; i < n; ++i) {
        if (auto e = readFloat(j[static_cast<std::size_t>(i)], out[i]))
            return "[" + std::to_string(i) + "]: " + *e;
    }
    return std::nullopt;
}

std::optional<std::string> readPrefab(const nlohmann::json& j, PrefabRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = PrefabRef();
        return std::nullopt;
    }
    if (auto e = expect(j, j.is_string(), "a prefab name")) return e;
    const std::string name = j.get<std::string>();
    auto loaded = ctx.library().prefab(name);
    if (!loaded.root) return loaded.error;
    // The reference holds a plain pointer and does not own the template tree, which must outlive
    // it.
    out = PrefabRef(name, loaded.root);
    return std::nullopt;
}

// Matches by index, so the copy must hold its components in the same order as the original. Gives
// nullptr when `c` is not in the original's list or the copy's list is too short.
Component* componentAt(const GameObject& original, const Component* c, const GameObject& copy) {
    const auto& from = original.components();
    const auto& to = copy.components();
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i].get() == c) return to[i].get();
    }
    return nullptr;
}

}  // namespace detail

std::optional<std::string> FieldCodec<glm::vec4>::read(const nlohmann::json& j, glm::vec4& out,
                                                       LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int used = 0;
        // %n stores the characters consumed and does not add to sscanf's result. It catches short
        // digits: "#12345g" yields three numbers but stops after 6 characters, so it is refused.
        const bool six =
            s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &used) == 3 && used == 7;
        const bool eight = s.size() == 9 &&
                           std::sscanf(s.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &used) == 4 && used == 9;
        if (!six && !eight)
            return "wrong value type: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"";
        // "#FF8000" gives about (1, 0.5, 0, 1), as `a` keeps its initial 255 when no alpha is
        // written.
        out = glm::vec4(r, g, b, a) / 255.0f;
        return std::nullopt;
    }
    if (j.is_array() && j.size() == 3) {
        // readFloats fills only x, y and z here, so alpha must be set separately to opaque.
        out.w = 1.0f;
        return detail::readFloats(j, &out.x, 3, "an array of 3 or 4 numbers");
    }
    return detail::readFloats(j, &out.x, 4, "an array of 3 or 4 numbers or a \"#RRGGBB\" colour");
}

std::optional<std::string> FieldCodec<glm::quat>::read(const nlohmann::json& j, glm::quat& out,
                                                       LoadContext&) {
    // Reading into a local leaves `out` unchanged on failure.
    glm::vec3 euler(0.0f);
    if (auto e = detail::readFloats(j, &euler.x, 3, "Euler angles [x, y, z] in degrees")) return e;
    out = math::fromEuler(euler);
    return std::nullopt;
}

}  // namespace rb
