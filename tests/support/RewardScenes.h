#pragma once

// Scene pieces for the meta-game tests: a rider that can be made to finish, keys to cut, a wallet, and
// completing the reward video the last ad request asked for.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "support/EngineFixture.h"

#include "enemies/CollectableKey.h"
#include "host/ADManager.h"
#include "platform/scene/Engine.h"
#include "run/CameraMovement.h"

namespace rb::test {

// An asset folder with a start scene holding LevelProgress and forty empty level scenes, so that moving
// on to the next level can be watched without loading real levels.
inline std::filesystem::path rewardAssets() {
    return fixtureDir() / "rewards";
}

// An engine whose level sequence has started: the start scene ran and the first (empty) level is loaded;
// the test adds its objects to it.
inline std::unique_ptr<Engine> levelEngine(const std::function<void(ValueStore&)>& prepare = {},
                                           std::uint64_t seed = 1) {
    auto engine = makeEngine(gameTypes(), rewardAssets(), seed);
    if (prepare) prepare(engine->store());
    if (auto error = engine->loadSceneNow(0)) ADD_FAILURE() << *error;
    engine->step(1.0f / 60);
    return engine;
}

// A rider on a one-point route; finish() ends its run as passing the last point does.
inline std::string riderObjects() {
    return R"({"name": "Route", "components": [{"type": "Path", "_pathPoints": ["Route/P0"]}],
               "children": [{"name": "P0", "transform": {"position": [0, 0, 50]}}]},
              {"name": "Rider", "tag": "Player", "components": [
                 {"type": "Collider", "shape": "Sphere", "radius": 0.3},
                 {"type": "CameraMovement", "_playerCamera": "Rider/Cam", "_path": "Route"}],
               "children": [{"name": "Cam", "components": [{"type": "Camera"},
                             {"type": "Animator", "controller": "rider", "enabled": false}]}]})";
}

// A key named `name`, ready to be cut with cutKey().
inline std::string keyObject(const std::string& name) {
    return R"({"name": ")" + name + R"(", "tag": "Key", "transform": {"position": [0, 2, 5]},
       "components": [{"type": "Collider", "size": [0.6, 0.6, 0.2]}, {"type": "Animator", "controller": "key"},
                      {"type": "CollectableKey"}],
       "children": [{"name": "Pivot"},
                    {"name": "Up", "components": [{"type": "Rigidbody", "size": [0.3, 0.3, 0.1], "useGravity": false}]},
                    {"name": "Down", "components": [{"type": "Rigidbody", "size": [0.3, 0.3, 0.1], "useGravity": false}]}]})";
}

inline std::string walletObject() {
    return R"({"name": "Wallet", "components": [{"type": "Wallet"}]})";
}

inline void cutKey(Engine& engine, const std::string& name) {
    engine.find(name)->getComponent<CollectableKey>()->Cut();
}

inline void finish(Engine& engine) {
    engine.find("Rider")->getComponent<CameraMovement>()->EndMove();
}

// The host reports the reward video of the latest request as watched to the end.
inline void completeVideo(Engine& engine) {
    ADManager::Instance(engine)->Video_CallBack();
}

inline bool active(Engine& engine, const std::string& path) {
    const GameObject* go = engine.find(path);
    return go && go->activeInHierarchy();
}

}  // namespace rb::test
