#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/events/ClassStatics.h"
#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace rb {

enum class Need { Optional, Required };

// One scene field of a component type: how a scene file fills it and how a copy carries it over.
struct FieldInfo {
    std::string name;
    Need need = Need::Optional;
    bool reference = false;  // names another object (a missing required one is a missing reference)
    std::function<std::optional<std::string>(Component&, const nlohmann::json&, LoadContext&)> read;
    std::function<void(const Component& from, Component& to, const CloneMap&)> copy;
    // Whether a required field holds something (references: a target; lists: an entry).
    std::function<bool(const Component&)> isSet;
};

// Everything the engine knows about a component type: its scene name, factory and fields, and the
// class-wide members it exposes to the automation driver (statics, singletons, public operations).
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<int> resetTokens;  // its class-wide resets (ClassStatics), withdrawn with the registry
    // Checks of a whole component once its scene fields are filled; an error text fails the load.
    std::vector<std::function<std::optional<std::string>(const Component&)>> checks;
    std::map<std::string, std::function<nlohmann::json()>> statics;
    std::map<std::string, std::function<Component*()>> singletons;
    std::map<std::string, std::function<std::optional<std::string>(Component&, const nlohmann::json&)>>
        methods;
    // Methods the host activity may send messages to (by name, with one string).
    std::map<std::string, std::function<void(Component&, const std::string&)>> hostMethods;

    const FieldInfo* field(std::string_view fieldName) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
  public:
    TypeRegistry() = default;
    TypeRegistry(TypeRegistry&&) noexcept = default;
    TypeRegistry& operator=(TypeRegistry&&) = delete;
    ~TypeRegistry();

    template <class T>
    TypeBuilder<T> add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_info& type) const;
    std::string nameOf(const std::type_info& type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

  private:
    TypeInfo& insert(std::string name, std::type_index type,
                     std::function<std::unique_ptr<Component>()> create);
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

// Declares a type's fields and class-wide members:
//   registry.add<CameraMovement>("CameraMovement")
//       .field("_speed", &CameraMovement::_speed)
//       .field("_path", &CameraMovement::_path, Need::Required)
//       .reset([] { CameraMovement::onDeath.clear(); });
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member, Need need = Need::Optional) {
        return addField<F>(
            std::move(name), need, [member](auto& self) -> auto& { return self.*member; });
    }
    // A member of a base class, e.g. field("color", &Graphic::color_) for an Image.
    template <class B, class F>
    requires(std::is_base_of_v<B, T> &&
             !std::is_same_v<B, T>) TypeBuilder& field(std::string name, F B::*member,
                                                       Need need = Need::Optional) {
        return field(std::move(name), static_cast<F T::*>(member), need);
    }
    // A field kept inside a member struct, e.g. field("size", &Collider::shape_, &ShapeDesc::size).
    template <class S, class F>
    TypeBuilder& field(std::string name, S T::*outer, F S::*inner, Need need = Need::Optional) {
        return addField<F>(
            std::move(name), need, [ outer, inner ](auto& self) -> auto& { return (self.*outer).*inner; });
    }
    // A scene requirement that field types cannot express, e.g. "at least one point".
    TypeBuilder& check(std::function<std::optional<std::string>(const T&)> fn) {
        info_.checks.push_back(
            [fn = std::move(fn)](const Component& c) { return fn(static_cast<const T&>(c)); });
        return *this;
    }
    // A reset of class-wide members: it joins ClassStatics, which a fresh engine runs, for as long as
    // the registry lives.
    TypeBuilder& reset(std::function<void()> fn) {
        info_.resetTokens.push_back(ClassStatics::add(std::move(fn)));
        return *this;
    }
    TypeBuilder& stat(std::string name, std::function<nlohmann::json()> get) {
        info_.statics[std::move(name)] = std::move(get);
        return *this;
    }
    TypeBuilder& singleton(std::string name, std::function<T*()> get) {
        info_.singletons[std::move(name)] = [get = std::move(get)]() -> Component* { return get(); };
        return *this;
    }
    // A public operation the driver may call; returns an error text for bad arguments. (A template, so that
    // a member pointer never has to be tried as a std::function: some standard libraries reject that
    // outright instead of dropping the overload.)
    template <class F>
    requires(!std::is_member_function_pointer_v<F>) TypeBuilder& method(std::string name, F fn) {
        info_.methods[std::move(name)] = [fn = std::move(fn)](Component& c, const nlohmann::json& args) {
            return fn(static_cast<T&>(c), args);
        };
        return *this;
    }
    TypeBuilder& method(std::string name, void (T::*op)()) {
        return method(std::move(name), [op](T& self, const nlohmann::json&) -> std::optional<std::string> {
            (self.*op)();
            return std::nullopt;
        });
    }
    // An operation of one true/false argument, bound as "args": [true].
    TypeBuilder& method(std::string name, void (T::*op)(bool)) {
        return method(std::move(name),
                      [op](T& self, const nlohmann::json& args) -> std::optional<std::string> {
                          if (!args.is_array() || args.size() != 1 || !args[0].is_boolean())
                              return "expected one argument, true or false";
                          (self.*op)(args[0].get<bool>());
                          return std::nullopt;
                      });
    }

    // A method that host messages reach: "send `name` with a string to the object".
    TypeBuilder& hostMethod(std::string name, void (T::*op)(const std::string&)) {
        info_.hostMethods[std::move(name)] = [op](Component& c, const std::string& value) {
            (static_cast<T&>(c).*op)(value);
        };
        return *this;
    }
    // One that ignores the message's string.
    TypeBuilder& hostMethod(std::string name, void (T::*op)()) {
        info_.hostMethods[std::move(name)] = [op](Component& c, const std::string&) {
            (static_cast<T&>(c).*op)();
        };
        return *this;
    }

  private:
    // `access(component)` gives the field of a T, const or not.
    template <class F, class Access>
    TypeBuilder& addField(std::string name, Need need, Access access) {
        FieldInfo f;
        f.name = std::move(name);
        f.need = need;
        f.reference = kIsReference<F> || std::is_same_v<F, PrefabRef>;
        f.read = [access](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            return FieldCodec<F>::read(j, access(static_cast<T&>(c)), ctx);
        };
        f.isSet = [access](const Component& c) {
            const F& value = access(static_cast<const T&>(c));
            if constexpr (requires { FieldCodec<F>::isSet(value); }) {
                return FieldCodec<F>::isSet(value);
            } else {
                return true;
            }
        };
        f.copy = [access](const Component& from, Component& to, const CloneMap& map) {
            FieldCodec<F>::copy(access(static_cast<const T&>(from)), access(static_cast<T&>(to)), map);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::add(std::string name) {
    std::function<std::unique_ptr<Component>()> create;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        create = [] { return std::make_unique<T>(); };
    }
    return TypeBuilder<T>(insert(std::move(name), typeid(T), std::move(create)));
}

}  // namespace rb
