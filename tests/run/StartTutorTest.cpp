/*
 * Presses the start area by calling its pointer handler directly and counts how often the static
 * click event is raised. The first press in a scene is used up even when nobody listens.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "run/StartTutor.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

struct Starts {
    int count = 0;
    void OnStart() { ++count; }
};

TEST(StartTutor, FirstPointerDownRaisesOnceAndHidesTheArea) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    ASSERT_TRUE(addSceneText(*engine, R"({"name": "t", "objects": [
        {"name": "Start", "components": [{"type": "StartTutor"}]}]})"));
    engine->step(1.0f / 60);
    GameObject* area = engine->find("Start");
    auto* tutor = area->getComponent<StartTutor>();
    // With no listener the tap still hides the area.
    tutor->OnPointerDown({});
    EXPECT_FALSE(area->activeSelf());

    // Showing the area again does not re-arm it.
    area->setActive(true);
    Starts starts;
    StartTutor::onClick.add<&Starts::OnStart>(&starts);
    tutor->OnPointerDown({});  // already taken in this scene: nothing
    EXPECT_EQ(starts.count, 0);
    // The event is static and the listener is local, so it must be removed before the test
    // returns.
    StartTutor::onClick.remove<&Starts::OnStart>(&starts);
}

TEST(StartTutor, SecondPressBeforeHidingRaisesNothing) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    ASSERT_TRUE(addSceneText(*engine, R"({"name": "t", "objects": [
        {"name": "Start", "components": [{"type": "StartTutor"}]}]})"));
    engine->step(1.0f / 60);
    Starts starts;
    StartTutor::onClick.add<&Starts::OnStart>(&starts);
    auto* tutor = engine->find("Start")->getComponent<StartTutor>();
    tutor->OnPointerDown({});
    // The area is already hidden here; calling the handler directly still delivers the press, as a
    // second touch in the same frame might.
    tutor->OnPointerDown({});
    EXPECT_EQ(starts.count, 1);
    StartTutor::onClick.remove<&Starts::OnStart>(&starts);
}

}  // namespace
}  // namespace rb::test
