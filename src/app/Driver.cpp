/*
 * Commands sit in a map by name and reach run() by two paths. A line from outside is checked by
 * read() first; a request from a recording goes through replay(), which repeats the field and
 * argument checks. After a Kept command has run, handle() gives the request and its outcome to the
 * session, which can call back into replay() through the player set in the constructor. The static
 * argument helpers share one convention: nullopt when the out parameter was written, else the
 * error text.
 */
#include "app/Driver.h"

#include <algorithm>
#include <cmath>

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
    session_.setCommandPlayer([this](const Json& request) { return replay(request); });
}

Driver::~Driver() {
    // The player holds this driver's address, so it must not stay in the session after the driver
    // is gone. The session has to be alive here still.
    session_.setCommandPlayer({});
}

void Driver::add(const std::string& name, Recording recording, Fields fields, Check check, Command command) {
    // Adding a name a second time replaces the earlier command.
    commands_[name] = Entry{recording, std::move(fields), std::move(check), std::move(command)};
}

namespace {

// The error text for a field the command does not take (a misspelt one would otherwise be ignored).
std::optional<std::string> unknownField(const std::string& cmd, const Driver::Fields& fields,
                                        const Driver::Json& req) {
    for (const auto& [key, value] : req.items()) {
        if (key == "cmd" || std::find(fields.begin(), fields.end(), key) != fields.end()) continue;
        std::string known;
        for (const std::string& f : fields) known += (known.empty() ? "" : ", ") + f;
        return cmd + " has no field \"" + key + "\" (" +
               (known.empty() ? "it takes none" : "fields: " + known) + ")";
    }
    return std::nullopt;
}

}  // namespace

void Driver::runFrame(std::optional<float> dt) {
    // An empty std::function throws when called, so the hook is tested first.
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
    // The upper bound is compared unsigned before any cast to signed, which could turn a huge
    // value negative. With a range of 0 to 1000000, 18446744073709551615 fails that first
    // comparison instead of passing as some small number.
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

// A bound as people write it: 60, not 60.0.
std::string boundText(double v) {
    // 60.0 gives "60", while 0.5 goes through the JSON writer and stays "0.5". The 1e15 limit
    // keeps the cast within long long.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return nlohmann::json(v).dump();
}

}  // namespace

std::optional<std::string> Driver::numberIn(const Json& value, const char* what, double lo, double hi,
                                            const char* unit, double& out) {
    // A value that is not a number becomes NaN, which fails both comparisons below, so one test
    // covers wrong type and wrong range. Rewritten as d < lo || d > hi, it would let NaN through.
    const double d = value.is_number() ? value.get<double>() : std::nan("");
    if (!(d >= lo && d <= hi)) {
        return std::string("\"") + what + "\" must be a number from " + boundText(lo) + " to " +
               boundText(hi) + " (" + unit + ")";
    }
    out = d;
    return std::nullopt;
}

std::string Driver::answerText(const Json& answer) {
    // Bytes that are not UTF-8 (quoted back in an error) are replaced, never a reason to throw.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Driver::Read Driver::read(const std::string& line) const {
    if (jsonNesting(line, kMaxNesting) > kMaxNesting)
        return {{}, error("a command nested deeper than " + std::to_string(kMaxNesting) + " levels")};
    Json req;
    try {
        // parse_error derives from Json::exception, so its handler has to come first; otherwise
        // syntax errors would be reported as numbers out of range.
        req = Json::parse(line);
    } catch (const Json::parse_error& e) {
        return {{}, error(std::string("malformed JSON: ") + e.what())};
    } catch (const Json::exception& e) {
        // out_of_range.406: a number beyond the range of a double (1e309).
        return {{}, error(std::string("a number is out of range: ") + e.what())};
    }
    if (!req.is_object() || !req.contains("cmd") || !req["cmd"].is_string())
        return {{}, error("a command is an object with a string \"cmd\"")};
    const std::string cmd = req["cmd"].get<std::string>();
    auto it = commands_.find(cmd);
    if (it == commands_.end()) return {{}, error("unknown command \"" + cmd + "\"")};
    if (auto fault = unknownField(cmd, it->second.fields, req)) return {{}, error(*fault)};
    if (it->second.check) {
        if (auto fault = it->second.check(req)) return {{}, error(*fault)};
    }
    return {std::move(req), std::nullopt};
}

Driver::Json Driver::run(const Entry& entry, const Json& request) {
    Json answer;
    try {
        // A command that throws becomes an error answer, so handle() can still reply and record
        // the failure.
        answer = entry.run(request);
    } catch (const std::exception& e) {
        answer = error(std::string("command failed: ") + e.what());
    }
    // A scene load the command asked for (or the frames it ran reached) and that failed fails the command.
    if (auto fault = session_.engine().takeSceneLoadFault()) {
        // The load fault wins over whatever the command answered, even an error of its own, and
        // the flag is not reset by later commands.
        answer = error(*fault);
        sceneLoadFailed_ = true;
    }
    // A null or array answer becomes an empty object, since the "ok" key below needs an object to
    // go into.
    if (!answer.is_object()) answer = Json::object();
    if (!answer.contains("ok")) answer["ok"] = true;
    // An answer reports what was saved too: the store's writer has tried what the command wrote.
    session_.engine().store().waitUntilWritten();
    return answer;
}

std::string Driver::handle(const std::string& line) {
    Read r = read(line);
    if (r.refusal) return answerText(*r.refusal);
    // read() has already found this name, so at() does not throw.
    const Entry& entry = commands_.at(r.request["cmd"].get<std::string>());
    const Json answer = run(entry, r.request);
    // A recorded command never steps frames, so it sits between the frames it came between.
    if (entry.recording == Recording::Kept) session_.recordCommand(r.request, answer.value("ok", false));
    return answerText(answer);
}

Driver::Json Driver::replay(const Json& request) {
    const std::string cmd = request.is_object() && request.contains("cmd") && request["cmd"].is_string()
                                ? request["cmd"].get<std::string>()
                                : std::string();
    auto it = commands_.find(cmd);
    std::optional<std::string> fault;
    // A command that exists but is marked NotNeeded is refused too: a recording that holds "quit"
    // gets an error answer here.
    if (it == commands_.end() || it->second.recording != Recording::Kept) {
        fault = "not a command a recording keeps";
    } else if ((fault = unknownField(cmd, it->second.fields, request))) {
    } else if (it->second.check) {
        fault = it->second.check(request);
    }
    if (fault) return error("it is refused: " + *fault);
    // Calling run() rather than handle() keeps a replayed command from being recorded again.
    return run(it->second, request);
}

}  // namespace rb
