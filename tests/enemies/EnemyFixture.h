#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/mesh/MeshMeasure.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace rb::test {

// An engine over tests/fixtures/enemies (gravity (0, -10, 0), debris lifetime 1 s) with one of its scenes
// loaded. Frames are 0.02 s, so each frame runs exactly one physics tick: moving a volume into another and
// stepping once makes the contact.
class EnemyScene {
  public:
    static constexpr float kDt = 0.02f;

    explicit EnemyScene(const std::string& scene) {
        engine = makeEngine(gameTypes(), fixtureDir() / "enemies");
        if (auto e = engine->loadSceneNow(scene)) ADD_FAILURE() << *e;
        engine->setEventCapture(true);
        frame();
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine->step(kDt);
            collect();
        }
    }
    // Seconds of game time, in whole frames.
    void seconds(float s) { frame(static_cast<int>(s / (kDt * engine->timeScale()) + 0.5f)); }

    GameObject& at(const std::string& path) {
        GameObject* go = engine->find(path);
        if (!go) throw std::runtime_error("no object " + path);  // gtest reports it and ends the test
        return *go;
    }
    template <class T>
    T& get(const std::string& path) {
        T* t = at(path).getComponent<T>();
        if (!t) throw std::runtime_error(path + " has no such component");
        return *t;
    }

    // Puts `mover` at `where` and steps until a physics tick has run (one frame at normal speed).
    void touch(const std::string& mover, glm::vec3 where) {
        at(mover).transform().setPosition(where);
        const double ticked = engine->time().fixedTime;
        for (int i = 0; i < 100 && engine->time().fixedTime == ticked; ++i) frame();
    }
    // Touches and leaves again: a second touch is a new contact.
    void tap(const std::string& mover, glm::vec3 where) {
        touch(mover, where);
        touch(mover, {0, -50, 0});
    }

    // How often an event was raised since the scene loaded.
    int raised(const std::string& name) {
        collect();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    // Root objects carrying a component of type T.
    template <class T>
    std::vector<GameObject*> rootsWith() const {
        std::vector<GameObject*> out;
        for (const auto& r : engine->roots()) {
            if (r->getComponent<T>()) out.push_back(r.get());
        }
        return out;
    }
    // Sliced pieces currently in the scene.
    std::vector<GameObject*> pieces() const {
        std::vector<GameObject*> out;
        for (const auto& r : engine->roots()) {
            const std::string& n = r->name();
            if (n.size() > 6 && n.compare(n.size() - 6, 6, " piece") == 0) out.push_back(r.get());
        }
        return out;
    }
    // World volume of a piece's mesh.
    static double volumeOf(const GameObject& piece) {
        const MeshRenderer* r = piece.getComponent<MeshRenderer>();
        const glm::vec3 s = piece.transform().lossyScale();
        return mesh::volumeMoments(*r->mesh()).volume * static_cast<double>(s.x * s.y * s.z);
    }

    // Steps frames (giving the slicer's worker time) until `done` holds; false if it never does.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 500) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            frame();
        }
        return done();
    }

    std::unique_ptr<Engine> engine;
    std::vector<std::string> events;

  private:
    void collect() {
        for (auto& e : engine->takeEvents()) events.push_back(std::move(e.name));
    }
};

}  // namespace rb::test
