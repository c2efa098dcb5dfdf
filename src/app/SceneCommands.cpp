#include "app/SceneCommands.h"

#include <limits>
#include <optional>
#include <string>

#include "app/Driver.h"
#include "app/Session.h"
#include "platform/scene/Engine.h"

namespace rb {

namespace {

using Json = Driver::Json;

Json step(Driver& driver, Engine& e, const Json& req) {
    long long frames = 1;
    if (req.contains("frames")) {
        if (auto f = Driver::integerIn(req["frames"], "frames", 0, kMaxStepFrames, frames))
            return Driver::error(*f);
    }
    std::optional<float> dt;
    if (req.contains("dt")) {
        const Json& d = req["dt"];
        // A frame's game time takes at most 1/3 s of it (the engine's cap); longer values are allowed.
        if (!d.is_number() || !(d.get<double>() >= 0.0 && d.get<double>() <= kMaxStepDt))
            return Driver::error("\"dt\" must be a number from 0 to " +
                                 std::to_string(static_cast<int>(kMaxStepDt)) + " (seconds)");
        dt = static_cast<float>(d.get<double>());
    }
    for (long long i = 0; i < frames; ++i) driver.runFrame(dt);
    return Json{{"frame", e.time().frameCount}, {"time", e.time().time}, {"scene", e.activeSceneIndex()}};
}

Json scene(Engine& e) {
    return Json{{"index", e.activeSceneIndex()}, {"name", e.activeSceneName()}};
}

Json load(Engine& e, const Json& req) {
    std::optional<std::string> fault;
    if (req.contains("index")) {
        long long index = 0;
        if (auto f = Driver::integerIn(req["index"], "index", 0, std::numeric_limits<int>::max(), index))
            return Driver::error(*f);
        fault = e.loadSceneNow(static_cast<int>(index));
    } else if (req.contains("name") && req["name"].is_string()) {
        fault = e.loadSceneNow(req["name"].get<std::string>());
    } else {
        return Driver::error("load needs \"index\" or \"name\"");
    }
    if (fault) return Driver::error(*fault);
    return scene(e);
}

Json find(const Driver& driver, Engine& e, const Json& req) {
    std::string path;
    if (auto f = Driver::stringField(req, "path", path)) return Driver::error(*f);
    GameObject* go = e.find(path);
    if (!go) return Driver::error("no object at \"" + path + "\"");
    const glm::vec3 p = go->transform().position();
    Json out{{"active", go->activeSelf()},
             {"activeInHierarchy", go->activeInHierarchy()},
             {"position", {p.x, p.y, p.z}},
             {"tag", go->tag()}};
    driver.inspect(*go, out);
    return out;
}

}  // namespace

void addSceneCommands(Driver& driver, Session& session) {
    Engine& e = session.engine();
    driver.add("step", [&driver, &e](const Json& req) { return step(driver, e, req); });
    driver.add("scene", [&e](const Json&) { return scene(e); });
    driver.add("load", [&e](const Json& req) { return load(e, req); });
    driver.add("find", [&driver, &e](const Json& req) { return find(driver, e, req); });
    driver.add("timescale", [&e](const Json&) { return Json{{"value", e.timeScale()}}; });
}

}  // namespace rb
