#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "app/GameTypes.h"
#include "platform/math/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene/Engine.h"
#include "run/BladeView.h"
#include "run/SwordPivotRotate.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// The rider's two fields of view as the shipped prefab sets them (riding, and narrowed near an enemy).
glm::vec2 riderFovs() {
    std::ifstream in(std::string(RAILBLADE_ASSET_DIR) + "/prefabs/rider.json");
    const nlohmann::json rider = nlohmann::json::parse(in);
    for (const auto& c : rider["components"]) {
        if (c["type"] == "CameraMovement") return {c["_defaultFov"].get<float>(), c["_slowFov"].get<float>()};
    }
    ADD_FAILURE() << "the rider has no CameraMovement";
    return {60.0f, 60.0f};
}

// The share of the segment from `a` to `b` that lies inside the picture.
float shareInView(const CameraMatrices& view, glm::vec3 a, glm::vec3 b) {
    constexpr int kSamples = 100;
    int in = 0;
    for (int i = 0; i < kSamples; ++i) {
        const glm::vec4 clip =
            view.viewProjection *
            glm::vec4(glm::mix(a, b, (static_cast<float>(i) + 0.5f) / static_cast<float>(kSamples)), 1.0f);
        if (clip.w > 0.0f && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w) ++in;
    }
    return static_cast<float>(in) / kSamples;
}

// The shipped rider with its sword settled on the pivot (as the sword's chase ends), the pivot at each
// corner of the aim's limits and in the middle: most of the drawn blade is in the picture at the phone
// shapes the screens are laid out for and at both fields of view of the ride, so no swipe takes it away.
TEST(BladeInView, EveryAngleTheAimReachesKeepsTheBladeOnTheScreen) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    ASSERT_EQ(engine->loadSceneNow(1), std::nullopt);
    engine->step(1.0f / 60.0f);
    auto* aim = engine->findFirst<SwordPivotRotate>();
    ASSERT_NE(aim, nullptr);
    GameObject& pivot = *engine->find("Rider/Cam/SwordRig/Pivot");
    GameObject& tip = *engine->find("Rider/Cam/SwordRig/Pivot/Tip");
    GameObject& sword = *engine->find("Rider/Cam/Sword");
    GameObject& model = *engine->find("Rider/Cam/Sword/Skins");
    const Camera* cam = Camera::main(*engine);
    ASSERT_NE(cam, nullptr);
    // The blade runs along the sword's +Z from the guard to the tip of the default skin's mesh.
    float tipZ = 0.0f;
    for (const glm::vec3& p : engine->meshes().get("sword_skin_0").mesh->positions)
        tipZ = std::max(tipZ, p.z);
    ASSERT_GT(tipZ, 0.5f);

    const glm::vec2 lo = aim->minAngles();
    const glm::vec2 hi = aim->maxAngles();
    const glm::vec2 fovs = riderFovs();
    for (const glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(1080, 2340)}) {
        for (const float fov : {fovs.x, fovs.y}) {
            for (const glm::vec2 angles :
                 {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y), (lo + hi) * 0.5f}) {
                pivot.transform().setLocalEulerAngles({angles.x, angles.y, 0.0f});
                sword.transform().setPosition(tip.transform().position());
                sword.transform().setLocalEulerAngles({angles.x, angles.y, 0.0f});
                engine->step(1.0f / 60.0f);  // the model follows the body
                RenderCamera view;
                view.position = cam->transform().position();
                view.rotation = cam->transform().rotation();
                view.verticalFovDeg = fov;
                view.nearPlane = cam->nearClip();
                const CameraMatrices m =
                    CameraMatrices::from(view, static_cast<float>(screen.x) / static_cast<float>(screen.y));
                const float share = shareInView(m, model.transform().transformPoint({0, 0, 0.25f * tipZ}),
                                                model.transform().transformPoint({0, 0, tipZ}));
                EXPECT_GE(share, 0.5f) << screen.x << "x" << screen.y << ", field of view " << fov
                                       << ", pitch " << angles.x << ", yaw " << angles.y;
            }
        }
    }
}

// The drawn angle follows the body's inside the limits, eases toward a limit over the knee without a
// jump and never passes it, however far the body turns.
TEST(BladeInView, TheDrawnAngleFollowsTheBodyAndEasesIntoTheLimits) {
    struct Case {
        float body;
        float drawn;  // -1000: anywhere strictly between the knee's start and the limit
    };
    const float lo = -20.0f;
    const float hi = 6.0f;
    const float knee = 6.0f;
    for (const Case c : {Case{-5.0f, -5.0f}, Case{0.0f, 0.0f}, Case{-14.0f, -14.0f}, Case{3.0f, -1000.0f},
                         Case{30.0f, -1000.0f}, Case{65.0f, -1000.0f}, Case{-65.0f, -1000.0f}}) {
        const float d = BladeView::ease(c.body, lo, hi, knee);
        if (c.drawn > -1000.0f) {
            EXPECT_FLOAT_EQ(d, c.drawn) << c.body;
        } else if (c.body > 0.0f) {
            EXPECT_GT(d, hi - knee) << c.body;
            EXPECT_LT(d, hi) << c.body;
        } else {
            EXPECT_LT(d, lo + knee) << c.body;
            EXPECT_GT(d, lo) << c.body;
        }
    }
    float last = BladeView::ease(-90.0f, lo, hi, knee);
    for (float a = -89.5f; a <= 90.0f; a += 0.5f) {
        const float d = BladeView::ease(a, lo, hi, knee);
        EXPECT_GE(d, last) << a;
        EXPECT_LE(d - last, 0.5f + 1e-4f) << "a jump at " << a;
        last = d;
    }
}

// Only the drawing moves: the sword body, whose volume cuts and whose transform gives the cutting plane,
// points where the aim turned it; its model is drawn inside the view.
TEST(BladeInView, TheSwordBodyKeepsItsPoseWhileTheModelIsDrawnInView) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    ASSERT_EQ(engine->loadSceneNow(1), std::nullopt);
    engine->step(1.0f / 60.0f);
    GameObject& pivot = *engine->find("Rider/Cam/SwordRig/Pivot");
    GameObject& sword = *engine->find("Rider/Cam/Sword");
    GameObject& model = *engine->find("Rider/Cam/Sword/Skins");
    pivot.transform().setLocalEulerAngles({-30.0f, 60.0f, 0.0f});
    sword.transform().setPosition(engine->find("Rider/Cam/SwordRig/Pivot/Tip")->transform().position());
    sword.transform().setLocalEulerAngles({-30.0f, 60.0f, 0.0f});
    engine->step(1.0f / 60.0f);
    // The body still points where the aim has it; the model, drawn in the view's space, no further right
    // than the drawn limit.
    EXPECT_NEAR(math::signedDegrees(sword.transform().localEulerAngles().y), 60.0f, 0.01f);
    const glm::vec3 drawn =
        math::toEuler(sword.transform().localRotation() * model.transform().localRotation());
    EXPECT_LT(math::signedDegrees(drawn.y), 6.0f);
    EXPECT_GT(math::signedDegrees(drawn.y), 0.0f);
}

}  // namespace
}  // namespace rb::test
