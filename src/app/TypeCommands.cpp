/*
 * Gives a driver access by name to members the game's types have registered: one command reads a
 * class-wide value, the other runs an operation on a singleton. The checks look each name up in
 * the type registry and return an error text for the first one that fails. The functions that run
 * afterwards repeat the lookups without testing them, so they depend on the check having passed
 * against the same registry.
 */
#include "app/TypeCommands.h"

#include <optional>
#include <string>

#include "app/Driver.h"
#include "app/Session.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {

using Json = Driver::Json;

// Splits "Type.member" at the last dot.
bool splitMember(const std::string& s, std::string& type, std::string& member) {
    const auto dot = s.rfind('.');
    // A name without a dot, or with nothing on one side of the last one, is refused and leaves the
    // outputs untouched. "A.B.c" gives "A.B" and "c".
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    type = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

std::optional<std::string> checkStatic(const TypeRegistry& types, const Json& req) {
    std::string name, type, member;
    if (auto f = Driver::stringField(req, "name", name)) return f;
    if (!splitMember(name, type, member)) return "\"name\" must look like \"Type.member\"";
    const TypeInfo* t = types.find(type);
    if (!t) return "unknown type \"" + type + "\"";
    if (!t->statics.count(member)) return "\"" + name + "\" is not a registered class-wide member";
    return std::nullopt;
}

Json readStatic(const TypeRegistry& types, const Json& req) {
    std::string type, member;
    splitMember(req["name"].get<std::string>(), type, member);
    // find() and at() go untested because checkStatic has already found both names; the trailing
    // call runs the registered reader.
    return Json{{"value", types.find(type)->statics.at(member)()}};
}

// The target and the operation exist; the operation checks its own arguments when it runs.
std::optional<std::string> checkCall(const TypeRegistry& types, const Json& req) {
    std::string target, method, type, member;
    if (auto f = Driver::stringField(req, "target", target)) return f;
    if (auto f = Driver::stringField(req, "method", method)) return f;
    if (!splitMember(target, type, member)) return "\"target\" must look like \"Type.singleton\"";
    const TypeInfo* t = types.find(type);
    if (!t) return "unknown type \"" + type + "\"";
    if (!t->singletons.count(member)) return "\"" + target + "\" is not a registered singleton";
    if (!t->methods.count(method)) return "\"" + type + "." + method + "\" is not a registered operation";
    return std::nullopt;
}

Json call(const TypeRegistry& types, const Json& req) {
    std::string type, member;
    const std::string target = req["target"].get<std::string>();
    splitMember(target, type, member);
    const TypeInfo* t = types.find(type);
    Component* c = t->singletons.at(member)();
    // Being registered only says how to reach the singleton. The object itself may be absent at
    // this moment, so null is answered here and not in checkCall.
    if (!c) return Driver::error("\"" + target + "\" is not set");
    // "args" may be left out: the operation then gets an empty array.
    const Json args = req.contains("args") ? req["args"] : Json::array();
    if (auto fault = t->methods.at(req["method"].get<std::string>())(*c, args)) return Driver::error(*fault);
    return Json::object();
}

}  // namespace

void addTypeCommands(Driver& driver, Session& session) {
    const TypeRegistry& types = session.engine().types();
    using Recording = Driver::Recording;
    driver.add(
        "static", Recording::NotNeeded, {"name"},
        [&types](const Json& req) { return checkStatic(types, req); },
        [&types](const Json& req) { return readStatic(types, req); });
    driver.add(
        "call", Recording::Kept, {"target", "method", "args"},
        [&types](const Json& req) { return checkCall(types, req); },
        [&types](const Json& req) { return call(types, req); });
}

}  // namespace rb
