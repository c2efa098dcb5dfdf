#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/host/HostBridge.h"
#include "platform/host/RecordingHost.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"

namespace rb::test {

// The game from its start scene into level 1, with the screens prefab as every level places it and a
// host that records the placements. Frames are 0.02 s, one physics tick each.
class LevelScreens : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override { launch(); }
    void launch() {
        engine.reset();
        engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR, 7);
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        engine->host().setActivity(std::move(recording));
        engine->setEventCapture(true);
        ASSERT_EQ(engine->loadSceneNow(0), std::nullopt);
        frames(2);
        ASSERT_EQ(engine->activeSceneName(), "Level1");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step(kDt);
    }
    GameObject& at(const std::string& path) {
        GameObject* go = engine->find(path);
        if (go == nullptr) throw std::runtime_error("no object " + path);
        return *go;
    }
    template <class T>
    T& get(const std::string& path) {
        T* t = at(path).getComponent<T>();
        if (t == nullptr) throw std::runtime_error(path + " lacks the component");
        return *t;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    // A press and release at the centre of the object, through the real hit test.
    void click(const std::string& path) {
        const auto placed = UiLayout::place(at(path));
        ASSERT_TRUE(placed.has_value()) << path;
        const glm::vec2 c{placed->rect.x + placed->rect.w * 0.5f, placed->rect.y + placed->rect.h * 0.5f};
        PointerDispatch dispatch;
        dispatch.press(*engine, c);
        dispatch.release(*engine, c);
    }
    // Past the home page (when it is up) and the start tap: the run begins.
    void startRun() {
        leaveHome();
        click("Canvas/StartArea");
    }
    void leaveHome() {
        if (shown("Canvas/HomePage")) click("Canvas/HomePage/Start");
    }
    int placements(const std::string& method) {
        int n = 0;
        for (const HostCall& c : host->calls()) n += c.method == method;
        return n;
    }
    // The host reports a finished reward video.
    void videoWatched() {
        engine->host().post({"ADManager", "Video_CallBack", ""});
        frames(1);
    }
    std::vector<Engine::RaisedEvent> eventsNamed(const std::string& name) {
        std::vector<Engine::RaisedEvent> out;
        for (auto& e : engine->takeEvents()) {
            if (e.name == name) out.push_back(e);
        }
        return out;
    }

    std::unique_ptr<Engine> engine;
    RecordingHost* host = nullptr;
};

}  // namespace rb::test
