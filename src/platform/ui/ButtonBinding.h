#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/Object.h"

namespace rb {

class Component;
struct TypeInfo;

// One click listener bound in a scene file:
//   {"target": "Canvas/Menu", "component": "MainMenuUI", "method": "UseTrySkin"}
// optionally with "args": [...] for an operation that takes arguments (default: no arguments).
// The operation is one the component type registered in its TypeRegistry methods table. The loader
// resolves the target object, its component of that type and the operation once every object exists;
// any of them missing fails the load.
struct ButtonBinding {
    Ref<Component> target;
    const TypeInfo* type = nullptr;
    std::string component;
    std::string method;
    nlohmann::json args = nlohmann::json::array();

    // Calls the operation; the error text when the target is gone or the operation refused its arguments.
    std::optional<std::string> invoke() const;
};

template <>
struct FieldCodec<ButtonBinding> {
    static std::optional<std::string> read(const nlohmann::json& j, ButtonBinding& out, LoadContext& ctx);
    static void copy(const ButtonBinding& from, ButtonBinding& to, const CloneMap& map);
};

}  // namespace rb
