#include "app/TypeCommands.h"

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
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    type = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

Json readStatic(const TypeRegistry& types, const Json& req) {
    std::string name, type, member;
    if (auto f = Driver::stringField(req, "name", name)) return Driver::error(*f);
    if (!splitMember(name, type, member)) return Driver::error("\"name\" must look like \"Type.member\"");
    const TypeInfo* t = types.find(type);
    if (!t) return Driver::error("unknown type \"" + type + "\"");
    auto it = t->statics.find(member);
    if (it == t->statics.end())
        return Driver::error("\"" + name + "\" is not a registered class-wide member");
    return Json{{"value", it->second()}};
}

Json call(const TypeRegistry& types, const Json& req) {
    std::string target, method, type, member;
    if (auto f = Driver::stringField(req, "target", target)) return Driver::error(*f);
    if (auto f = Driver::stringField(req, "method", method)) return Driver::error(*f);
    if (!splitMember(target, type, member))
        return Driver::error("\"target\" must look like \"Type.singleton\"");
    const TypeInfo* t = types.find(type);
    if (!t) return Driver::error("unknown type \"" + type + "\"");
    auto s = t->singletons.find(member);
    if (s == t->singletons.end()) return Driver::error("\"" + target + "\" is not a registered singleton");
    auto m = t->methods.find(method);
    if (m == t->methods.end())
        return Driver::error("\"" + type + "." + method + "\" is not a registered operation");
    Component* c = s->second();
    if (!c) return Driver::error("\"" + target + "\" is not set");
    const Json args = req.contains("args") ? req["args"] : Json::array();
    if (auto fault = m->second(*c, args)) return Driver::error(*fault);
    return Json::object();
}

}  // namespace

void addTypeCommands(Driver& driver, Session& session) {
    const TypeRegistry& types = session.engine().types();
    driver.add("static", [&types](const Json& req) { return readStatic(types, req); });
    driver.add("call", [&types](const Json& req) { return call(types, req); });
}

}  // namespace rb
