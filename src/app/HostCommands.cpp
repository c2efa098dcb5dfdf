/*
 * Three driver commands work on the engine's host bridge: one takes the simulated activity's
 * logged calls, one posts a message, and one changes how the activity answers. A policy request
 * passes through readPolicy twice, first over a scratch policy as the argument check, then over a
 * copy of the current policy when the command runs. The two commands that change the game are
 * marked Kept, so a recording holds them.
 */
#include "app/HostCommands.h"

#include <optional>
#include <string>

#include "app/Driver.h"
#include "app/Session.h"
#include "platform/host/HostBridge.h"
#include "platform/host/sim/SimHost.h"

namespace rb {

namespace {

using Json = nlohmann::json;

Json policyJson(const SimPolicy& p) {
    return Json{{"video", enumName(p.video)},
                {"frames", p.completeAfterFrames},
                {"missing", p.missing},
                {"answers", p.answers}};
}

Json showingJson(const std::optional<SimHost::Showing>& s) {
    if (!s) return nullptr;
    Json out{{"kind", enumName(s->kind)}, {"method", s->method}};
    // A frame count of 0 is still reported, whereas a time of 0 is left out.
    if (s->framesLeft >= 0) out["framesLeft"] = s->framesLeft;
    if (s->secondsLeft > 0.0f) out["secondsLeft"] = s->secondsLeft;
    return out;
}

std::optional<std::string> readVideo(const Json& v, SimPolicy::Video& out) {
    // The accepted words come from enumName, which policyJson also writes with, so a reported mode
    // can be sent back unchanged. A new mode has to be added to this list and to the error text
    // below.
    for (auto mode : {SimPolicy::Video::Show, SimPolicy::Video::Complete, SimPolicy::Video::Never,
                      SimPolicy::Video::Close}) {
        if (v.is_string() && v.get<std::string>() == enumName(mode)) {
            out = mode;
            return std::nullopt;
        }
    }
    return "\"video\" must be \"show\", \"complete\", \"never\" or \"close\"";
}

// A host method name as the activity could have one: not empty, no NUL (it would cut the name on its way
// to the activity), at most 256 bytes.
std::optional<std::string> checkMethodName(const std::string& name, const char* where) {
    if (name.empty() || name.find('\0') != std::string::npos || name.size() > 256)
        return std::string("a method name in \"") + where + "\" must be 1 to 256 bytes without NUL";
    return std::nullopt;
}

// The request's fields over `p`: the error text for an unknown field or a bad value.
std::optional<std::string> readPolicy(const Json& req, SimPolicy& p) {
    // Values are written into p as they are read, so after a fault p may hold part of the request.
    // Fields the request leaves out keep their value.
    for (const auto& [key, v] : req.items()) {
        if (key == "cmd") continue;
        if (key == "video") {
            if (auto fault = readVideo(v, p.video)) return fault;
        } else if (key == "frames") {
            long long n = 0;
            if (auto fault = Driver::integerIn(v, "frames", 0, 1'000'000, n)) return fault;
            p.completeAfterFrames = static_cast<int>(n);
        } else if (key == "missing") {
            if (!v.is_array()) return "\"missing\" must be an array of method names";
            // The request's list replaces the whole set rather than adding to it, so an empty
            // array clears it.
            p.missing.clear();
            for (const Json& m : v) {
                if (!m.is_string()) return "\"missing\" must be an array of method names";
                if (auto fault = checkMethodName(m.get<std::string>(), "missing")) return fault;
                p.missing.insert(m.get<std::string>());
            }
        } else if (key == "answers") {
            if (!v.is_object()) return "\"answers\" must map request methods to strings";
            p.answers.clear();
            for (const auto& [method, answer] : v.items()) {
                if (auto fault = checkMethodName(method, "answers")) return fault;
                if (!answer.is_string()) return "the answer to " + method + " must be a string";
                p.answers[method] = answer.get<std::string>();
            }
        } else {
            return "host.policy has no field \"" + key + "\" (fields: video, frames, missing, answers)";
        }
    }
    return std::nullopt;
}

Json setPolicy(SimHost& sim, const Json& req) {
    // Starting from the current policy makes {"frames":30} change the frame count alone. The
    // result of readPolicy can be dropped because the check ran it on this same request, and its
    // faults depend on the request, not on p.
    SimPolicy p = sim.policy();
    readPolicy(req, p);  // checked before it ran
    sim.setPolicy(p);
    return Json{{"policy", policyJson(p)}};
}

std::optional<std::string> checkMessage(const Json& req) {
    for (const char* k : {"object", "method"}) {
        if (!req.contains(k) || !req[k].is_string()) return std::string("\"") + k + "\" must be a string";
    }
    // "value" may be left out, and message() then posts an empty one. Another type is refused here
    // because value() would throw on it.
    if (req.contains("value") && !req["value"].is_string()) return "\"value\" must be a string";
    return std::nullopt;
}

Json message(Engine& e, const Json& req) {
    e.host().post({req["object"].get<std::string>(), req["method"].get<std::string>(),
                   req.value("value", std::string())});
    return Json::object();
}

}  // namespace

void addHostCommands(Driver& driver, Session& session) {
    Engine& e = session.engine();
    // The activity is looked up for each command, not stored, since setActivity can install
    // another kind; a null result becomes an error answer.
    auto sim = [&e]() { return e.host().activityAs<SimHost>(); };
    const auto noSim = [] { return Driver::error("the host activity is not the simulated one"); };
    driver.add("host.calls", [sim, noSim](const Json&) -> Json {
        SimHost* s = sim();
        if (!s) return noSim();
        Json calls = Json::array();
        for (const HostCall& c : s->takeCalls())
            calls.push_back(Json{{"method", c.method}, {"args", c.args}, {"result", enumName(c.status)}});
        return Json{{"calls", calls}, {"showing", showingJson(s->showing())}};
    });
    using Recording = Driver::Recording;
    driver.add("host.message", Recording::Kept, {"object", "method", "value"}, checkMessage,
               [&e](const Json& req) { return message(e, req); });
    driver.add(
        "host.policy", Recording::Kept, {"video", "frames", "missing", "answers"},
        [](const Json& req) {
            // The check fills a scratch policy, so a refused request leaves the activity's own
            // untouched.
            SimPolicy p;
            return readPolicy(req, p);
        },
        [sim, noSim](const Json& req) -> Json {
            SimHost* s = sim();
            return s ? setPolicy(*s, req) : noSim();
        });
}

}  // namespace rb
