/*
 * Loads a small scene from inline JSON, has SceneView::build turn it into a RenderFrame, and
 * checks the camera, fog, meshes and world labels that arrive there. The engine is not stepped in
 * between, so the frame shows the scene as it stands after loading.
 */
#include <gtest/gtest.h>

#include "platform/runtime/EngineTypes.h"
#include "platform/runtime/SceneView.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

TEST(SceneView, DrawsTheMainCameraViewMeshesAndLabels) {
    TypeRegistry types;
    registerEngineTypes(types);
    auto engine = makeEngine(types, RAILBLADE_ASSET_DIR);
    ASSERT_TRUE(addSceneText(*engine, R"({"name": "t", "objects": [
      {"name": "Sky", "components": [{"type": "SkySettings", "environment": {"fogEnd": 77}}]},
      {"name": "Side", "components": [{"type": "Camera", "fieldOfView": 30}]},
      {"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1, 0]}, "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Box", "transform": {"position": [0, 1, 5]}, "components": [{"type": "MeshRenderer", "mesh": "cube", "color": "#FF0000"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "cube"}]},
      {"name": "Label", "transform": {"position": [0, 1, 4]}, "components": [{"type": "Text", "text": "3", "fontSize": 400}]},
      {"name": "Behind", "transform": {"position": [0, 1, -4]}, "components": [{"type": "Text", "text": "x", "fontSize": 400}]}
    ]})"));
    RenderFrame frame;
    SceneView::build(*engine, frame);
    // Side comes first in the scene with 30 degrees, so taking the first camera found would fail
    // here.
    EXPECT_FLOAT_EQ(frame.camera.verticalFovDeg, 60.0f);  // the camera tagged MainCamera wins
    EXPECT_EQ(frame.camera.position, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(frame.env.fogEnd, 77.0f);
    // Box is the one mesh left, because Hidden is inactive.
    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(frame.meshes[0].tint, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(glm::vec3(frame.meshes[0].localToWorld[3]), glm::vec3(0, 1, 5));
    // A label in the world floats at its object's place on screen; one behind the camera is left out.
    ASSERT_EQ(frame.ui.size(), 1u);
    const auto& label = std::get<UiText>(frame.ui[0]);
    EXPECT_EQ(label.utf8, "3");
    const glm::vec2 screen = engine->screenSize();
    // Label shares the camera's x and y and lies straight ahead, so its rectangle is centred on
    // the screen.
    EXPECT_NEAR(label.rect.x + label.rect.w * 0.5f, screen.x * 0.5f, 1.0f);
    EXPECT_NEAR(label.rect.y + label.rect.h * 0.5f, screen.y * 0.5f, 1.0f);
    // The size scales with screen height over 1920 and shrinks with depth: 4 units ahead on a
    // screen 1920 high, 400 becomes 100 pixels.
    EXPECT_NEAR(label.pixelSize, 400.0f * (screen.y / 1920.0f) / 4.0f, 1e-3f);
}

}  // namespace
}  // namespace rb::test
