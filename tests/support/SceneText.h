#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneLibrary.h"

namespace rb::test {

// Builds a scene from JSON text and adds its roots to the running scene (creation and enable calls run).
// Fails the test with the loader's message when the text does not load.
inline bool addSceneText(Engine& engine, const std::string& json) {
    SceneLibrary::Built built = engine.scenes().buildSceneFromText("test scene", json);
    if (!built.error.empty()) {
        ADD_FAILURE() << built.error;
        return false;
    }
    for (auto& root : built.roots) engine.adoptRoot(std::move(root));
    return true;
}

}  // namespace rb::test
