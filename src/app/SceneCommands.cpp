/*
 * Registers the driver commands that run frames, load scenes and look things up, and builds their
 * JSON answers. Commands with fields pair a check, which returns a fault or nullopt, with a
 * function that does the work. The working functions read the fields without testing them again,
 * so the check has to accept a request first. The registered lambdas hold references to the driver
 * and the session's engine, so both must outlive them.
 */
#include "app/SceneCommands.h"

#include <limits>
#include <optional>
#include <string>

#include "app/Driver.h"
#include "app/Session.h"
#include "platform/scene/GameObject.h"

namespace rb {

namespace {

using Json = Driver::Json;
using Recording = Driver::Recording;

std::optional<std::string> checkStep(const Json& req) {
    // Only the faults matter here: the parsed values are dropped, and step() reads the request
    // again.
    long long frames = 1;
    double dt = 0.0;
    if (req.contains("frames")) {
        if (auto f = Driver::integerIn(req["frames"], "frames", 0, kMaxStepFrames, frames)) return f;
    }
    // A frame's game time takes at most 1/3 s of it (the engine's cap); longer values are allowed.
    if (req.contains("dt")) return Driver::numberIn(req["dt"], "dt", 0.0, kMaxStepDt, "seconds", dt);
    return std::nullopt;
}

Json step(Driver& driver, Engine& e, const Json& req) {
    const long long frames = req.contains("frames") ? req["frames"].get<long long>() : 1;
    // Left empty without "dt", so that runFrame() picks the frame time.
    std::optional<float> dt;
    if (req.contains("dt")) dt = static_cast<float>(req["dt"].get<double>());
    // Each frame gets the same dt: 3 frames of 0.5 cover 1.5 real seconds. With 0 frames nothing
    // runs, and the answer reports the current state.
    for (long long i = 0; i < frames; ++i) driver.runFrame(dt);
    return Json{{"frame", e.time().frameCount}, {"time", e.time().time}, {"scene", e.activeSceneIndex()}};
}

Json scene(Engine& e) {
    return Json{{"index", e.activeSceneIndex()}, {"name", e.activeSceneName()}};
}

std::optional<std::string> checkLoad(const Json& req) {
    long long index = 0;
    // "index" wins when both fields are given, and a bad one is refused even beside a good name.
    // The upper limit is what load() can read as an int; whether such a scene exists is left to
    // loadSceneNow().
    if (req.contains("index"))
        return Driver::integerIn(req["index"], "index", 0, std::numeric_limits<int>::max(), index);
    if (req.contains("name") && req["name"].is_string()) return std::nullopt;
    return "load needs \"index\" or \"name\"";
}

Json load(Engine& e, const Json& req) {
    const std::optional<std::string> fault = req.contains("index")
                                                 ? e.loadSceneNow(req["index"].get<int>())
                                                 : e.loadSceneNow(req["name"].get<std::string>());
    if (fault) return Driver::error(*fault);
    // Read after the load, so the answer names the scene that is now active.
    return scene(e);
}

std::optional<std::string> checkFind(const Json& req) {
    std::string path;
    return Driver::stringField(req, "path", path);
}

Json find(const Driver& driver, Engine& e, const Json& req) {
    const std::string path = req["path"].get<std::string>();
    GameObject* go = e.find(path);
    if (!go) return Driver::error("no object at \"" + path + "\"");
    const glm::vec3 p = go->transform().position();
    Json out{{"active", go->activeSelf()},
             {"activeInHierarchy", go->activeInHierarchy()},
             {"position", {p.x, p.y, p.z}},
             {"tag", go->tag()}};
    // The inspectors get the object with the common fields already filled in and add theirs to the
    // same answer.
    driver.inspect(*go, out);
    return out;
}

}  // namespace

void addSceneCommands(Driver& driver, Session& session) {
    Engine& e = session.engine();
    // Each frame a step runs is in the recording with its time: the step itself is not needed.
    driver.add("step", Recording::NotNeeded, {"frames", "dt"}, checkStep,
               [&driver, &e](const Json& req) { return step(driver, e, req); });
    driver.add("scene", [&e](const Json&) { return scene(e); });
    // A load happens between frames and no frame line carries it, so a replay needs the request
    // itself to reach the same scene.
    driver.add("load", Recording::Kept, {"index", "name"}, checkLoad,
               [&e](const Json& req) { return load(e, req); });
    driver.add("find", Recording::NotNeeded, {"path"}, checkFind,
               [&driver, &e](const Json& req) { return find(driver, e, req); });
    driver.add("timescale", [&e](const Json&) { return Json{{"value", e.timeScale()}}; });
}

}  // namespace rb
