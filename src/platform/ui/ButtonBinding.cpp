/*
 * Loads, resolves, copies and calls the click listeners bound in scene data. Reading has two
 * stages: the JSON's shape is checked at once, and the names are resolved in a deferred step.
 * Errors travel as optional text, where nullopt means success.
 */
#include "platform/ui/ButtonBinding.h"

#include <typeindex>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {

// Writes `out` only on success; otherwise returns the message for the caller to pass on.
std::optional<std::string> readString(const nlohmann::json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return std::string("listener needs \"") + key + "\"";
    if (!j[key].is_string()) return std::string("listener \"") + key + "\" must be a string";
    out = j[key].get<std::string>();
    return std::nullopt;
}

Component* componentOfType(const GameObject& go, const TypeInfo& type) {
    for (const auto& c : go.components()) {
        const Component& component = *c;
        // Matches the exact dynamic type, so a component of a derived class does not count. The
        // first match wins.
        if (std::type_index(typeid(component)) == type.type) return c.get();
    }
    return nullptr;
}

}  // namespace

std::optional<std::string> ButtonBinding::invoke() const {
    Component* c = target.get();
    // Also the answer for a binding whose deferred step has not succeeded, since type is still
    // null.
    if (!c || !type) return component + "." + method + ": the target is gone";
    auto it = type->methods.find(method);
    if (it == type->methods.end()) return component + "." + method + ": no such operation";
    if (auto fault = it->second(*c, args)) return component + "." + method + ": " + *fault;
    return std::nullopt;
}

std::optional<std::string> FieldCodec<ButtonBinding>::read(const nlohmann::json& j, ButtonBinding& out,
                                                           LoadContext& ctx) {
    if (auto e = detail::expect(j, j.is_object(), "a listener object")) return e;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // Refusing unknown keys reports a misspelt optional one, such as "arg", instead of
        // silently calling without arguments.
        if (k != "target" && k != "component" && k != "method" && k != "args")
            return "listener has an unknown key \"" + k + "\"";
    }
    std::string path;
    if (auto e = readString(j, "target", path)) return e;
    if (auto e = readString(j, "component", out.component)) return e;
    if (auto e = readString(j, "method", out.method)) return e;
    out.args = j.contains("args") ? j["args"] : nlohmann::json::array();
    // The path is captured by value because it is a local. `out` and `ctx` are captured by
    // reference, so both must stay alive and at the same address until the step has run.
    ctx.defer([&out, path, &ctx]() -> std::optional<std::string> {
        GameObject* go = ctx.resolve(path);
        if (!go) return "listener target \"" + path + "\" is a missing object";
        const TypeInfo* type = go->engine().types().find(out.component);
        if (!type) return "listener names an unknown component type \"" + out.component + "\"";
        if (!type->methods.count(out.method))
            return "\"" + out.component + "\" has no registered operation \"" + out.method + "\"";
        Component* c = componentOfType(*go, *type);
        if (!c) return "listener target \"" + path + "\" has no " + out.component;
        // Set only after every lookup has succeeded, so a failed step leaves neither type nor
        // target changed.
        out.type = type;
        out.target = c;
        return std::nullopt;
    });
    return std::nullopt;
}

void FieldCodec<ButtonBinding>::copy(const ButtonBinding& from, ButtonBinding& to, const CloneMap& map) {
    to.type = from.type;
    to.component = from.component;
    to.method = from.method;
    to.args = from.args;
    // The target goes through the Ref codec because it needs the clone map; the type pointer is
    // simply shared.
    FieldCodec<Ref<Component>>::copy(from.target, to.target, map);
}

}  // namespace rb
