#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/LevelProgress.h"
#include "enemies/Enemy.h"
#include "platform/math/MathUtil.h"
#include "platform/render/SkySettings.h"
#include "run/CameraMovement.h"
#include "run/Path.h"
#include "run/StartTutor.h"
#include "run/SwordPivotRotate.h"
#include "screens/InGameUI.h"
#include "screens/MainMenuUI.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Every level scene of the build list loads and has what a run needs: a route with turns to ride, the
// rider on it, the screens with their start area, a world, and enemies to meet.
TEST(LevelScenes, EveryLevelLoadsWithRouteRiderScreensAndEnemies) {
    for (int level = 1; level <= 40; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
        ASSERT_EQ(engine->loadSceneNow(level), std::nullopt);
        const Path* path = engine->findFirst<Path>();
        ASSERT_NE(path, nullptr);
        EXPECT_GE(path->lenght(), 4);
        const CameraMovement* rider = engine->findFirst<CameraMovement>();
        ASSERT_NE(rider, nullptr);
        EXPECT_LT(glm::distance(rider->transform().position(), path->GetPoint(0).position()), 2.0f);
        EXPECT_NE(engine->findFirst<StartTutor>(), nullptr);
        EXPECT_NE(engine->findFirst<MainMenuUI>(), nullptr);
        EXPECT_NE(engine->find("Canvas")->getComponentInChildren<InGameUI>(true), nullptr);
        EXPECT_NE(engine->findFirst<SkySettings>(), nullptr);
        int enemies = 0;
        for (const auto& root : engine->roots())
            enemies += static_cast<int>(root->getComponentsInChildren<Enemy>().size());
        EXPECT_GE(enemies, 1);
    }
}

// The blade rests inside the aim's pitch and yaw limits: the first touch, which re-reads and clamps the
// pivot, leaves it where it was instead of snapping it.
TEST(LevelScenes, FirstTouchLeavesTheRestingBladeWhereItIs) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    LevelProgress::isFirstGame = false;  // past the home page: the tap lands on the start area
    ASSERT_EQ(engine->loadSceneNow(1), std::nullopt);
    engine->setEventCapture(true);
    const SwordPivotRotate* aim = engine->findFirst<SwordPivotRotate>();
    ASSERT_NE(aim, nullptr);
    const glm::vec3 rest = aim->pivot().localEulerAngles();
    const glm::vec2 angles{math::signedDegrees(rest.x), math::signedDegrees(rest.y)};
    EXPECT_EQ(glm::clamp(angles, aim->minAngles(), aim->maxAngles()), angles);
    engine->pointer().pointerEvent(540, 960, true);  // the start tap, held
    stepFrames(*engine, 2);
    const auto events = engine->takeEvents();
    ASSERT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const auto& e) { return e.name == "StartTutor.onClick"; }));
    const glm::vec3 after = aim->pivot().localEulerAngles();
    EXPECT_NEAR(math::signedDegrees(after.x), angles.x, 0.01f);
    EXPECT_NEAR(math::signedDegrees(after.y), angles.y, 0.01f);
}

// The scenes are the level tool's output: what is committed is what the descriptions give.
TEST(LevelScenes, SceneFilesMatchTheLevelDescriptions) {
    const std::string tool = std::string(RAILBLADE_ASSET_DIR) + "/../tools/levels/levelgen.py";
    EXPECT_EQ(std::system(("python3 " + tool + " --check").c_str()), 0)
        << "run tools/levels/levelgen.py and commit what it writes";
}

}  // namespace
}  // namespace rb::test
