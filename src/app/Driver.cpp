#include "app/Driver.h"

#include "app/SceneCommands.h"
#include "app/Session.h"
#include "app/StoreCommands.h"
#include "app/TraceCommands.h"
#include "app/TypeCommands.h"

namespace rb {

Driver::Driver(Session& session) : session_(session) {
    addSceneCommands(*this, session);
    addStoreCommands(*this, session);
    addTraceCommands(*this, session);
    addTypeCommands(*this, session);
    add("quit", [this](const Json&) -> Json {
        quit_ = true;
        return Json::object();
    });
}

Driver::~Driver() {
    session_.engine().setEventCapture(false);
}

void Driver::add(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

void Driver::runFrame(std::optional<float> dt) {
    if (beforeFrame_) beforeFrame_();
    session_.frame(dt);
}

void Driver::inspect(GameObject& object, Json& answer) const {
    for (const auto& inspector : inspectors_) inspector(object, answer);
}

std::optional<std::string> Driver::stringField(const Json& request, const char* name, std::string& out) {
    if (!request.contains(name) || !request[name].is_string())
        return std::string("\"") + name + "\" must be a string";
    out = request[name].get<std::string>();
    return std::nullopt;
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

}  // namespace rb
