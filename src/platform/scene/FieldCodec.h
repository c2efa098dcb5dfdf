#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace rb {

class SceneLibrary;

// State of one scene or prefab load: resolves object paths once every object exists.
class LoadContext {
  public:
    using Resolver = std::function<GameObject*(std::string_view path)>;
    using Deferred = std::function<std::optional<std::string>()>;

    LoadContext(SceneLibrary& library, Resolver resolver)
        : library_(library), resolver_(std::move(resolver)) {}

    SceneLibrary& library() const { return library_; }
    GameObject* resolve(std::string_view path) const { return resolver_(path); }
    // Work to do after all objects exist; `where` names the field for the error message.
    void defer(Deferred work) { deferred_.push_back({where_, std::move(work)}); }
    // Runs the deferred work; the first failure comes back as "where: message".
    std::optional<std::string> runDeferred();

    void setWhere(std::string where) { where_ = std::move(where); }
    const std::string& where() const { return where_; }

  private:
    struct Item {
        std::string where;
        Deferred work;
    };
    SceneLibrary& library_;
    Resolver resolver_;
    std::vector<Item> deferred_;
    std::string where_;
};

// Original → copy, for carrying references into a copied hierarchy over to the copy.
class CloneMap {
  public:
    void add(const GameObject* original, GameObject* copy) { map_[original] = copy; }
    GameObject* find(const GameObject* original) const {
        auto it = map_.find(original);
        return it == map_.end() ? nullptr : it->second;
    }

  private:
    std::unordered_map<const GameObject*, GameObject*> map_;
};

// A prefab asset named in a scene field; instantiate() copies its template tree.
class PrefabRef {
  public:
    PrefabRef() = default;
    PrefabRef(std::string name, const GameObject* root) : name_(std::move(name)), root_(root) {}
    const GameObject* root() const { return root_; }
    const std::string& name() const { return name_; }
    explicit operator bool() const { return root_ != nullptr; }

  private:
    std::string name_;
    const GameObject* root_ = nullptr;
};

namespace detail {
std::string jsonKind(const nlohmann::json& j);
std::optional<std::string> expect(const nlohmann::json& j, bool ok, std::string_view what);
// A number that fits its C++ type: an int of 32 bits, a finite float.
std::optional<std::string> readInt(const nlohmann::json& j, int& out);
std::optional<std::string> readFloat(const nlohmann::json& j, float& out);
std::optional<std::string> readFloats(const nlohmann::json& j, float* out, int n, std::string_view what);
std::optional<std::string> readPrefab(const nlohmann::json& j, PrefabRef& out, LoadContext& ctx);
Component* componentAt(const GameObject& original, const Component* c, const GameObject& copy);
}  // namespace detail

// How a value of type T is read from a scene file and carried over to a copy.
template <class T, class = void>
struct FieldCodec;

template <class T>
struct PlainCopy {
    static void copy(const T& from, T& to, const CloneMap&) { to = from; }
    static bool isSet(const T&) { return true; }
};

template <>
struct FieldCodec<int> : PlainCopy<int> {
    static std::optional<std::string> read(const nlohmann::json& j, int& out, LoadContext&) {
        return detail::readInt(j, out);
    }
};
template <>
struct FieldCodec<float> : PlainCopy<float> {
    static std::optional<std::string> read(const nlohmann::json& j, float& out, LoadContext&) {
        return detail::readFloat(j, out);
    }
};
template <>
struct FieldCodec<bool> : PlainCopy<bool> {
    static std::optional<std::string> read(const nlohmann::json& j, bool& out, LoadContext&) {
        if (auto e = detail::expect(j, j.is_boolean(), "true or false")) return e;
        out = j.get<bool>();
        return std::nullopt;
    }
};
template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static std::optional<std::string> read(const nlohmann::json& j, std::string& out, LoadContext&) {
        if (auto e = detail::expect(j, j.is_string(), "a string")) return e;
        out = j.get<std::string>();
        return std::nullopt;
    }
};
template <>
struct FieldCodec<glm::vec2> : PlainCopy<glm::vec2> {
    static std::optional<std::string> read(const nlohmann::json& j, glm::vec2& out, LoadContext&) {
        return detail::readFloats(j, &out.x, 2, "an array of 2 numbers");
    }
};
template <>
struct FieldCodec<glm::vec3> : PlainCopy<glm::vec3> {
    static std::optional<std::string> read(const nlohmann::json& j, glm::vec3& out, LoadContext&) {
        return detail::readFloats(j, &out.x, 3, "an array of 3 numbers");
    }
};
// Colours and other 4-vectors: [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<glm::vec4> : PlainCopy<glm::vec4> {
    static std::optional<std::string> read(const nlohmann::json& j, glm::vec4& out, LoadContext&);
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> : PlainCopy<glm::quat> {
    static std::optional<std::string> read(const nlohmann::json& j, glm::quat& out, LoadContext&);
};
template <>
struct FieldCodec<PrefabRef> : PlainCopy<PrefabRef> {
    static bool isSet(const PrefabRef& p) { return static_cast<bool>(p); }
    static std::optional<std::string> read(const nlohmann::json& j, PrefabRef& out, LoadContext& ctx) {
        return detail::readPrefab(j, out, ctx);
    }
};

// Enumerations: by name (through `enumName(E)`, "" when out of range) or by number; a number that names
// no value is refused, so that no code ever meets a value outside the enumeration.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static constexpr int kMaxValue = 255;  // the largest number looked up by name

    static std::optional<std::string> read(const nlohmann::json& j, E& out, LoadContext&) {
        if (j.is_number_integer()) {
            int n = 0;
            if (auto e = detail::readInt(j, n)) return e;
            if (n < 0 || n > kMaxValue || std::string_view(enumName(static_cast<E>(n))).empty())
                return "value " + std::to_string(n) + " is out of range: expected " + names();
            out = static_cast<E>(n);
            return std::nullopt;
        }
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            for (int i = 0; i <= kMaxValue; ++i) {
                const std::string_view name = enumName(static_cast<E>(i));
                if (!name.empty() && name == s) {
                    out = static_cast<E>(i);
                    return std::nullopt;
                }
            }
            return "unknown value \"" + s + "\": expected " + names();
        }
        return detail::expect(j, false, "a name or a number");
    }

    // "Box (0), Sphere (1), ..."
    static std::string names() {
        std::string out;
        for (int i = 0; i <= kMaxValue; ++i) {
            const std::string_view name = enumName(static_cast<E>(i));
            if (name.empty()) continue;
            if (!out.empty()) out += ", ";
            out += std::string(name) + " (" + std::to_string(i) + ")";
        }
        return out;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::optional<std::string> read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        if (auto e = detail::expect(j, j.is_array(), "an array")) return e;
        out.assign(j.size(), T{});
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (auto e = FieldCodec<T>::read(j[i], out[i], ctx)) return "[" + std::to_string(i) + "]: " + *e;
        }
        return std::nullopt;
    }
    static bool isSet(const std::vector<T>& v) { return !v.empty(); }
    static void copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
        to.assign(from.size(), T{});
        for (std::size_t i = 0; i < from.size(); ++i) FieldCodec<T>::copy(from[i], to[i], map);
    }
};

// References: a path of object names; the component of the field's type is looked up on that object.
// null leaves the reference empty. Resolved once every object of the load exists.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::optional<std::string> read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return std::nullopt;
        }
        if (auto e = detail::expect(j, j.is_string(), "an object path")) return e;
        const std::string path = j.get<std::string>();
        ctx.defer([&out, path, &ctx]() -> std::optional<std::string> {
            GameObject* go = ctx.resolve(path);
            if (!go) return "reference to a missing object \"" + path + "\"";
            if constexpr (std::is_same_v<T, GameObject>) {
                out = go;
            } else {
                T* c = go->getComponent<T>();
                if (!c) return "object \"" + path + "\" has no component of the referenced type";
                out = c;
            }
            return std::nullopt;
        });
        return std::nullopt;
    }
    static bool isSet(const Ref<T>& r) { return static_cast<bool>(r); }
    static void copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) {
        T* target = from.get();
        if (!target) {
            to = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            GameObject* mapped = map.find(target);
            to = mapped ? mapped : target;
        } else {
            const GameObject& owner = target->gameObject();
            GameObject* mapped = map.find(&owner);
            if (!mapped) {
                to = target;
            } else if constexpr (std::is_same_v<T, Transform>) {
                to = &mapped->transform();
            } else {
                to = static_cast<T*>(detail::componentAt(owner, target, *mapped));
            }
        }
    }
};

// A reference field is required when the scene must name an object for it.
template <class T>
inline constexpr bool kIsReference = false;
template <class T>
inline constexpr bool kIsReference<Ref<T>> = true;

}  // namespace rb
