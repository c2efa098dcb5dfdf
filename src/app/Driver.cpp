#include "app/Driver.h"

#include "app/SceneCommands.h"
#include "app/Session.h"
#include "app/StoreCommands.h"
#include "app/TraceCommands.h"
#include "app/TypeCommands.h"
#include "platform/scene/JsonDepth.h"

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

std::optional<std::string> Driver::integerIn(const Json& value, const char* what, long long lo, long long hi,
                                             long long& out) {
    const std::string range = " from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!value.is_number_integer()) return std::string("\"") + what + "\" must be an integer" + range;
    const bool inRange = value.is_number_unsigned()
                             ? value.get<unsigned long long>() <= static_cast<unsigned long long>(hi) &&
                                   static_cast<long long>(value.get<unsigned long long>()) >= lo
                             : value.get<long long>() >= lo && value.get<long long>() <= hi;
    if (!inRange)
        return std::string("\"") + what + "\" " + value.dump() + " is out of range: expected" + range;
    out = value.get<long long>();
    return std::nullopt;
}

namespace {

// Every answer is valid JSON whatever came in: bytes that are not UTF-8 (quoted back in an error) are
// replaced, never a reason to throw.
std::string answerText(const Driver::Json& answer) {
    return answer.dump(-1, ' ', false, Driver::Json::error_handler_t::replace);
}

}  // namespace

std::string Driver::handle(const std::string& line) {
    if (jsonNesting(line, kMaxNesting) > kMaxNesting) {
        return answerText(error("a command nested deeper than " + std::to_string(kMaxNesting) + " levels"));
    }
    Json req;
    try {
        req = Json::parse(line);
    } catch (const Json::parse_error& e) {
        return answerText(error(std::string("malformed JSON: ") + e.what()));
    } catch (const Json::exception& e) {
        // out_of_range.406: a number beyond the range of a double (1e309).
        return answerText(error(std::string("a number is out of range: ") + e.what()));
    }
    if (!req.is_object() || !req.contains("cmd") || !req["cmd"].is_string()) {
        return answerText(error("a command is an object with a string \"cmd\""));
    }
    const std::string cmd = req["cmd"].get<std::string>();
    auto it = commands_.find(cmd);
    if (it == commands_.end()) return answerText(error("unknown command \"" + cmd + "\""));
    Json answer;
    try {
        answer = it->second(req);
    } catch (const std::exception& e) {
        answer = error(std::string("command failed: ") + e.what());
    }
    if (!answer.is_object()) answer = Json::object();
    if (!answer.contains("ok")) answer["ok"] = true;
    return answerText(answer);
}

}  // namespace rb
