#include "app/Driver.h"

#include <cmath>

#include "app/Session.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/StoredValue.h"

namespace rb {

namespace {
using Json = nlohmann::json;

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

// An event's payload as the protocol shows it: null, a number or a name.
Json payloadJson(const EventPayload& p) {
    return std::visit(
        [](const auto& x) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) {
                return nullptr;
            } else {
                return x;
            }
        },
        p);
}

// Splits "Type.member" at the last dot.
bool splitMember(const std::string& s, std::string& type, std::string& member) {
    const auto dot = s.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    type = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

std::optional<std::string> stringField(const Json& req, const char* name, std::string& out) {
    if (!req.contains(name) || !req[name].is_string())
        return std::string("\"") + name + "\" must be a string";
    out = req[name].get<std::string>();
    return std::nullopt;
}
}  // namespace

Driver::Driver(Session& session) : session_(session) {
    session_.engine().setEventCapture(true);
    addCoreCommands();
}

Driver::~Driver() {
    session_.engine().setEventCapture(false);
}

void Driver::add(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

std::string Driver::handle(const std::string& line) {
    Json req;
    try {
        req = Json::parse(line);
    } catch (const Json::parse_error& e) {
        return error(std::string("malformed JSON: ") + e.what()).dump();
    }
    if (!req.is_object() || !req.contains("cmd") || !req["cmd"].is_string()) {
        return error("a command is an object with a string \"cmd\"").dump();
    }
    const std::string cmd = req["cmd"].get<std::string>();
    auto it = commands_.find(cmd);
    if (it == commands_.end()) return error("unknown command \"" + cmd + "\"").dump();
    Json answer;
    try {
        answer = it->second(req);
    } catch (const std::exception& e) {
        answer = error(std::string("command failed: ") + e.what());
    }
    if (!answer.is_object()) answer = Json::object();
    if (!answer.contains("ok")) answer["ok"] = true;
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Driver::addCoreCommands() {
    Engine& e = session_.engine();

    add("step", [this, &e](const Json& req) -> Json {
        long frames = 1;
        if (req.contains("frames")) {
            if (!req["frames"].is_number_integer() || req["frames"].get<long>() < 0) {
                return error("\"frames\" must be a non-negative integer");
            }
            frames = req["frames"].get<long>();
        }
        std::optional<float> dt;
        if (req.contains("dt")) {
            if (!req["dt"].is_number() || !(req["dt"].get<double>() >= 0.0))
                return error("\"dt\" must be a number >= 0");
            dt = req["dt"].get<float>();
        }
        for (long i = 0; i < frames; ++i) {
            if (beforeFrame_) beforeFrame_();
            session_.frame(dt);
        }
        return Json{{"frame", e.time().frameCount}, {"time", e.time().time}, {"scene", e.activeSceneIndex()}};
    });

    add("scene", [&e](const Json&) -> Json {
        return Json{{"index", e.activeSceneIndex()}, {"name", e.activeSceneName()}};
    });

    add("load", [&e](const Json& req) -> Json {
        std::optional<std::string> fault;
        if (req.contains("index")) {
            if (!req["index"].is_number_integer()) return error("\"index\" must be an integer");
            fault = e.loadSceneNow(req["index"].get<int>());
        } else if (req.contains("name") && req["name"].is_string()) {
            fault = e.loadSceneNow(req["name"].get<std::string>());
        } else {
            return error("load needs \"index\" or \"name\"");
        }
        if (fault) return error(*fault);
        return Json{{"index", e.activeSceneIndex()}, {"name", e.activeSceneName()}};
    });

    add("find", [this, &e](const Json& req) -> Json {
        std::string path;
        if (auto f = stringField(req, "path", path)) return error(*f);
        GameObject* go = e.find(path);
        if (!go) return error("no object at \"" + path + "\"");
        const glm::vec3 p = go->transform().position();
        Json out{{"active", go->activeSelf()},
                 {"activeInHierarchy", go->activeInHierarchy()},
                 {"position", {p.x, p.y, p.z}},
                 {"tag", go->tag()}};
        for (const auto& inspect : inspectors_) inspect(*go, out);
        return out;
    });

    add("store.get", [&e](const Json& req) -> Json {
        std::string key;
        if (auto f = stringField(req, "key", key)) return error(*f);
        auto v = readValue(e.store(), key);
        if (!v) return Json{{"exists", false}, {"type", nullptr}, {"value", nullptr}};
        return Json{{"exists", true}, {"type", typeText(valueTypeOf(*v))}, {"value", valueJson(*v)}};
    });

    add("store.set", [&e](const Json& req) -> Json {
        std::string key, type;
        if (auto f = stringField(req, "key", key)) return error(*f);
        if (auto f = stringField(req, "type", type)) return error(*f);
        if (!req.contains("value")) return error("store.set needs \"value\"");
        const Json& v = req["value"];
        if (type == "int") {
            if (!v.is_number_integer()) return error("an int value must be an integer");
            const long long n = v.get<long long>();
            if (n < INT32_MIN || n > INT32_MAX) return error("an int value must fit in 32 bits");
            e.store().setInt(key, static_cast<int>(n));
        } else if (type == "float") {
            if (!v.is_number()) return error("a float value must be a number");
            e.store().setFloat(key, v.get<float>());
        } else if (type == "text") {
            if (!v.is_string()) return error("a text value must be a string");
            e.store().setString(key, v.get<std::string>());
        } else {
            return error("\"type\" must be \"int\", \"float\" or \"text\"");
        }
        return Json::object();
    });

    add("store.delete", [&e](const Json& req) -> Json {
        std::string key;
        if (auto f = stringField(req, "key", key)) return error(*f);
        e.store().deleteKey(key);
        return Json::object();
    });

    add("store.dump", [&e](const Json&) -> Json {
        Json values = Json::object();
        for (const auto& k : e.store().keys()) {
            auto v = readValue(e.store(), k);
            if (v) values[k] = Json{{"type", typeText(valueTypeOf(*v))}, {"value", valueJson(*v)}};
        }
        return Json{{"values", values}};
    });

    add("log", [&e](const Json&) -> Json { return Json{{"lines", e.log().takeNew()}}; });

    add("events", [&e](const Json&) -> Json {
        Json list = Json::array();
        for (auto& ev : e.takeEvents())
            list.push_back(Json{{"name", ev.name}, {"payload", payloadJson(ev.payload)}});
        return Json{{"events", list}};
    });

    add("static", [&e](const Json& req) -> Json {
        std::string name, type, member;
        if (auto f = stringField(req, "name", name)) return error(*f);
        if (!splitMember(name, type, member)) return error("\"name\" must look like \"Type.member\"");
        const TypeInfo* t = e.types().find(type);
        if (!t) return error("unknown type \"" + type + "\"");
        auto it = t->statics.find(member);
        if (it == t->statics.end()) return error("\"" + name + "\" is not a registered class-wide member");
        return Json{{"value", it->second()}};
    });

    add("call", [&e](const Json& req) -> Json {
        std::string target, method, type, member;
        if (auto f = stringField(req, "target", target)) return error(*f);
        if (auto f = stringField(req, "method", method)) return error(*f);
        if (!splitMember(target, type, member)) return error("\"target\" must look like \"Type.singleton\"");
        const TypeInfo* t = e.types().find(type);
        if (!t) return error("unknown type \"" + type + "\"");
        auto s = t->singletons.find(member);
        if (s == t->singletons.end()) return error("\"" + target + "\" is not a registered singleton");
        auto m = t->methods.find(method);
        if (m == t->methods.end())
            return error("\"" + type + "." + method + "\" is not a registered operation");
        Component* c = s->second();
        if (!c) return error("\"" + target + "\" is not set");
        const Json args = req.contains("args") ? req["args"] : Json::array();
        if (auto fault = m->second(*c, args)) return error(*fault);
        return Json::object();
    });

    add("timescale", [&e](const Json&) -> Json { return Json{{"value", e.timeScale()}}; });

    add("quit", [this](const Json&) -> Json {
        quit_ = true;
        return Json::object();
    });
}

}  // namespace rb
