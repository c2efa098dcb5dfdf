#include "app/SceneCommands.h"

#include <optional>
#include <string>

#include "app/Driver.h"
#include "app/Session.h"
#include "platform/scene/Engine.h"

namespace rb {

namespace {

using Json = Driver::Json;

Json step(Driver& driver, Engine& e, const Json& req) {
    long frames = 1;
    if (req.contains("frames")) {
        if (!req["frames"].is_number_integer() || req["frames"].get<long>() < 0) {
            return Driver::error("\"frames\" must be a non-negative integer");
        }
        frames = req["frames"].get<long>();
    }
    std::optional<float> dt;
    if (req.contains("dt")) {
        if (!req["dt"].is_number() || !(req["dt"].get<double>() >= 0.0))
            return Driver::error("\"dt\" must be a number >= 0");
        dt = req["dt"].get<float>();
    }
    for (long i = 0; i < frames; ++i) driver.runFrame(dt);
    return Json{{"frame", e.time().frameCount}, {"time", e.time().time}, {"scene", e.activeSceneIndex()}};
}

Json scene(Engine& e) {
    return Json{{"index", e.activeSceneIndex()}, {"name", e.activeSceneName()}};
}

Json load(Engine& e, const Json& req) {
    std::optional<std::string> fault;
    if (req.contains("index")) {
        if (!req["index"].is_number_integer()) return Driver::error("\"index\" must be an integer");
        fault = e.loadSceneNow(req["index"].get<int>());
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
