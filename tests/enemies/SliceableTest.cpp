#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "enemies/EnemyFixture.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshLibrary.h"
#include "platform/slicer/Sliceable.h"

namespace rb::test {
namespace {

// The Slicing scene: "Crate", a cube of side 2 centred at (0, 5, 0) (y 4 .. 6), with a child "Handle", a
// sphere of radius 0.5 centred at (0, 6.5, 0); "Single", a unit cube at (10, 5, 0) cut without its child
// "Lid"; "Pair", two separate unit-high boxes in one mesh at (20, 5, 0); "Blade", the plane's transform (its
// up is the normal). Debris lives 1 s.

double sphereVolume(Engine& engine) {
    return mesh::volumeMoments(*engine.meshes().get("sphere").mesh).volume;
}

double totalVolume(const std::vector<GameObject*>& pieces) {
    double v = 0.0;
    for (const GameObject* p : pieces) v += EnemyScene::volumeOf(*p);
    return v;
}

TEST(Sliceable, PiecesReplaceTheTargetLaterKeepItsVolumeFlyApartTumbleAndExpire) {
    EnemyScene s("Slicing");
    s.at("Blade").transform().setPosition({0, 4.5f, 0});
    auto& slicer = s.get<Sliceable>("Crate");
    slicer.Cut(s.at("Blade").transform());
    slicer.Cut(s.at("Blade").transform());  // ignored while the first is pending
    EXPECT_TRUE(slicer.cutPending());
    EXPECT_TRUE(s.pieces().empty());  // never within the call

    ASSERT_TRUE(s.stepUntil([&] { return !s.pieces().empty(); }));
    EXPECT_EQ(s.engine->find("Crate"), nullptr);  // removed in the frame the pieces came
    const auto pieces = s.pieces();
    // The cube in two (a 2 x 2 slab of height 0.5 below, 1.5 above) and the handle, which the plane
    // missed, whole.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(totalVolume(pieces), 8.0 + sphereVolume(*s.engine), 1e-3);

    const GameObject* upper = nullptr;
    const GameObject* lower = nullptr;

    for (const GameObject* p : pieces) {
        const double v = EnemyScene::volumeOf(*p);
        const auto* body = p->getComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->mass(), v, 1e-3);
        if (std::abs(v - 6.0) < 1e-3) upper = p;
        if (std::abs(v - 2.0) < 1e-3) lower = p;
    }
    ASSERT_TRUE(upper && lower);
    const glm::vec4 crateColor(0xAA / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1);
    for (const GameObject* p : {upper, lower})
        EXPECT_EQ(p->getComponent<MeshRenderer>()->color(), crateColor);
    // Placed 0.05 apart on each side, then pushed away from the plane at 1 unit/s each (one tick so far).
    const float gap = upper->transform().position().y - lower->transform().position().y;
    EXPECT_GT(gap, 0.1f - 1e-4f);
    EXPECT_LT(gap, 0.2f);
    const float apart =
        upper->getComponent<Rigidbody>()->velocity().y - lower->getComponent<Rigidbody>()->velocity().y;
    EXPECT_NEAR(apart, 2.0f, 0.1f);
    // They tumble at 90 degrees a second about the blade's forward axis (+Z), the two sides opposite
    // ways (within what one tick of the upper half knocking the handle took off).
    const auto turn = [](const GameObject* p) { return p->getComponent<Rigidbody>()->angularVelocity(); };
    EXPECT_LT(glm::distance(turn(upper), glm::vec3(0, 0, glm::radians(90.0f))), 0.05f);
    EXPECT_LT(glm::distance(turn(lower), glm::vec3(0, 0, -glm::radians(90.0f))), 0.05f);

    s.seconds(1.1f);
    EXPECT_TRUE(s.pieces().empty());
}

TEST(Sliceable, PlanesThroughTheTargetItsChildOrNothing) {
    struct Case {
        float planeY;
        std::size_t pieces;
        double volume;  // in units of the sphere's volume added to the cube's 8
        bool targetStays;
    };
    for (Case c : {Case{5.0f, 3, 1.0, false}, Case{6.5f, 3, 1.0, false}, Case{20.0f, 0, 0.0, true}}) {
        EnemyScene s("Slicing");
        s.at("Blade").transform().setPosition({0, c.planeY, 0});
        auto& slicer = s.get<Sliceable>("Crate");
        slicer.Cut(s.at("Blade").transform());
        ASSERT_TRUE(s.stepUntil([&] { return !s.pieces().empty() || !slicer.cutPending(); })) << c.planeY;
        s.frame();
        EXPECT_EQ(s.pieces().size(), c.pieces) << c.planeY;
        EXPECT_EQ(s.engine->find("Crate") != nullptr, c.targetStays) << c.planeY;
        if (c.pieces > 0) {
            EXPECT_NEAR(totalVolume(s.pieces()), 8.0 + c.volume * sphereVolume(*s.engine), 1e-3);
        }
    }
}

TEST(Sliceable, ChildrenLeftOutAreNotCut) {
    EnemyScene s("Slicing");
    s.at("Blade").transform().setPosition({10, 5.2f, 0});
    s.get<Sliceable>("Single").Cut(s.at("Blade").transform());
    ASSERT_TRUE(s.stepUntil([&] { return !s.pieces().empty(); }));
    EXPECT_EQ(s.pieces().size(), 2u);
    EXPECT_NEAR(totalVolume(s.pieces()), 1.0, 1e-3);
}

TEST(Sliceable, EachSideFallsAsOnePieceWhateverItsParts) {
    EnemyScene s("Slicing");
    s.at("Blade").transform().setPosition({20, 5.25f, 0});
    s.get<Sliceable>("Pair").Cut(s.at("Blade").transform());
    ASSERT_TRUE(s.stepUntil([&] { return !s.pieces().empty(); }));
    const auto pieces = s.pieces();
    ASSERT_EQ(pieces.size(), 2u);  // not four: both boxes' tops go together, and both bottoms
    std::vector<double> volumes{EnemyScene::volumeOf(*pieces[0]), EnemyScene::volumeOf(*pieces[1])};
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], 2 * 0.8 * 0.25, 1e-3);
    EXPECT_NEAR(volumes[1], 2 * 0.8 * 0.75, 1e-3);
}

TEST(Sliceable, SplitPartsMakesEveryConnectedPartAPiece) {
    EnemyScene s("Slicing");
    s.get<Sliceable>("Pair").setSplitParts(true);
    s.at("Blade").transform().setPosition({20, 5.25f, 0});
    s.get<Sliceable>("Pair").Cut(s.at("Blade").transform());
    ASSERT_TRUE(s.stepUntil([&] { return !s.pieces().empty(); }));
    const auto pieces = s.pieces();
    ASSERT_EQ(pieces.size(), 4u);  // each box's top and bottom
    std::vector<double> volumes;
    for (const GameObject* p : pieces) volumes.push_back(EnemyScene::volumeOf(*p));
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], 0.8 * 0.25, 1e-3);
    EXPECT_NEAR(volumes[1], 0.8 * 0.25, 1e-3);
    EXPECT_NEAR(volumes[2], 0.8 * 0.75, 1e-3);
    EXPECT_NEAR(volumes[3], 0.8 * 0.75, 1e-3);
}

// A cut made while the frame counter reads N (during frame N, or after it) becomes debris at the start of
// frame N + 1: not later, however slow the worker (a replay sees the pieces on the same frame). A dense
// mesh keeps the worker busy past that point, so the main thread waits then; a light one is done before.
TEST(Sliceable, PiecesComeAtTheStartOfTheFrameAfterTheCut) {
    for (const int subdivisions : {1, 6}) {
        SCOPED_TRACE("icosphere " + std::to_string(subdivisions));
        EnemyScene s("Slicing");
        s.at("Crate").getComponent<MeshRenderer>()->setMesh(
            std::make_shared<const MeshData>(mesh::icosphere(subdivisions, 1.0f)));
        s.at("Blade").transform().setPosition({0, 5.2f, 0});
        s.get<Sliceable>("Crate").Cut(s.at("Blade").transform());
        EXPECT_TRUE(s.pieces().empty());
        s.frame();
        EXPECT_EQ(s.pieces().size(), 3u);  // the sphere in two, the handle whole
        EXPECT_EQ(s.engine->find("Crate"), nullptr);
        // Each piece's body came with a hull made on the worker for its scale.
        for (const GameObject* p : s.pieces()) EXPECT_NE(p->getComponent<Rigidbody>(), nullptr);
    }
}

TEST(Sliceable, ResultIsDroppedWhenTheTargetWasDestroyedFirst) {
    EnemyScene s("Slicing");
    s.at("Blade").transform().setPosition({0, 5, 0});
    s.get<Sliceable>("Crate").Cut(s.at("Blade").transform());
    s.engine->destroy(s.at("Crate"));
    s.frame();
    EXPECT_FALSE(s.stepUntil([&] { return !s.pieces().empty(); }, 100));
}

TEST(Sliceable, PlaneIsTakenIntoTheTargetsOwnSpace) {
    EnemyScene s("Slicing");
    // The unit cube turned 45 degrees about Z stands on a corner, its top corner at 5 + 0.7071. A flat
    // plane at 5.25 takes off a prism with a triangular end of height and half width h = 0.4571.
    s.at("Single").transform().setEulerAngles({0, 0, 45});
    s.at("Blade").transform().setPosition({10, 5.25f, 0});
    s.get<Sliceable>("Single").Cut(s.at("Blade").transform());
    ASSERT_TRUE(s.stepUntil([&] { return !s.pieces().empty(); }));
    ASSERT_EQ(s.pieces().size(), 2u);
    const double h = std::sqrt(0.5) - 0.25;
    std::vector<double> volumes;
    for (GameObject* p : s.pieces()) volumes.push_back(EnemyScene::volumeOf(*p));
    std::sort(volumes.begin(), volumes.end());
    EXPECT_NEAR(volumes[0], h * h, 1e-3);
    EXPECT_NEAR(volumes[1], 1.0 - h * h, 1e-3);
}

// A mesh unfit for cutting (an index past its vertices) is checked on the worker with the first cut: that
// cut comes back refused and leaves the target whole with the reason logged; a later cut of the same mesh
// is refused at once, with nothing pending.
TEST(Sliceable, MeshUnfitForCuttingIsRefusedOnTheWorkerThenAtOnce) {
    EnemyScene s("Slicing");
    auto broken = std::make_shared<MeshData>(mesh::icosphere(1, 1.0f));
    broken->indices.back() = 9999;
    s.at("Single").getComponent<MeshRenderer>()->setMesh(broken);
    s.at("Blade").transform().setPosition({10, 5, 0});
    auto& slicer = s.get<Sliceable>("Single");
    slicer.Cut(s.at("Blade").transform());
    EXPECT_TRUE(slicer.cutPending());
    EXPECT_FALSE(s.engine->log().contains("9999"));  // not checked on the main thread
    s.frame();
    s.frame();
    EXPECT_FALSE(slicer.cutPending());
    EXPECT_TRUE(s.engine->log().contains("cut rejected"));
    EXPECT_TRUE(s.engine->log().contains("9999"));
    EXPECT_TRUE(s.pieces().empty());
    EXPECT_NE(s.engine->find("Single"), nullptr);

    slicer.Cut(s.at("Blade").transform());
    EXPECT_FALSE(slicer.cutPending());
    EXPECT_TRUE(s.engine->log().contains("cannot be cut"));
}

}  // namespace
}  // namespace rb::test
