// Cuts of closed shapes: every piece closed and consistently wound, the volume kept, the sides respected.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/mesh/MeshMeasure.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/slicer/MeshSlicer.h"
#include "platform/slicer/SliceChecks.h"

namespace rb {
namespace {

struct CutCase {
    std::string name;
    std::function<MeshData()> make;
    SlicePlane plane;
    std::size_t below;  // expected pieces on each side
    std::size_t above;
    bool shifted;  // a vertex lies on the plane, so the plane must move
};

MeshData gridBox() {
    MeshData mesh;
    mesh::appendBox(mesh, glm::vec3{-1.0f}, glm::vec3{1.0f}, 8, mesh::Facing::Outward);
    return mesh;
}

const std::vector<CutCase>& cases() {
    static const std::vector<CutCase> all = {
        {"sphere, tilted through the centre",
         [] { return mesh::icosphere(3, 1.0f); },
         {{0.1f, 0.05f, 0.0f}, {0.3f, 1.0f, 0.2f}},
         1,
         1,
         false},
        {"torus through its hole: a cap with a hole on each side",
         [] { return mesh::torus(1.0f, 0.35f, 32, 16); },
         {{0.0f, 0.02f, 0.0f}, {0.0f, 1.0f, 0.0f}},
         1,
         1,
         false},
        {"torus across its ring: two caps on each side",
         [] { return mesh::torus(1.0f, 0.35f, 32, 16); },
         {{0.03f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.1f}},
         1,
         1,
         false},
        {"U through both posts: the top becomes two pieces",
         [] { return mesh::uShape(); },
         {{0.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}},
         1,
         2,
         false},
        {"hollow box: a ring-shaped cap on each side",
         [] { return mesh::hollowBox(2.0f, 1.0f, 2); },
         {{0.0f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}},
         1,
         1,
         false},
        {"grid box exactly through a layer of vertices",
         [] { return gridBox(); },
         {{0.0f, 0.25f, 0.0f}, {0.0f, 1.0f, 0.0f}},
         1,
         1,
         true},
        {"grid box along a diagonal through vertex rows",
         [] { return gridBox(); },
         {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}},
         1,
         1,
         true},
    };
    return all;
}

class SliceCases : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SliceCases, PiecesAreClosedAndKeepTheVolume) {
    const CutCase& c = cases()[GetParam()];
    const MeshData mesh = c.make();
    ASSERT_TRUE(mesh::checkEdges(mesh).closed()) << "fixture " << c.name << " is not closed";
    const SliceOptions options;
    // A one-cut target integrates both sides; a reused one takes the second side from the mesh's sums.
    for (const SliceTarget::Use use : {SliceTarget::Use::OneCut, SliceTarget::Use::ManyCuts}) {
        const std::string what = c.name + (use == SliceTarget::Use::OneCut ? " (one cut)" : " (many cuts)");
        const SliceTarget target = SliceTarget::borrow(mesh, SliceTarget::Welding::ByPosition, use);
        const SliceResult result = MeshSlicer{}.cut(target, c.plane, options);
        test::expectSoundPieces(mesh, c.plane, result, options.planeEpsilon, what);
        std::size_t below = 0, above = 0;
        for (const SlicePiece& piece : result.pieces) ++(piece.side == SliceSide::Above ? above : below);
        EXPECT_EQ(below, c.below) << what;
        EXPECT_EQ(above, c.above) << what;
        EXPECT_EQ(result.planeShift != 0.0f, c.shifted) << what;
        EXPECT_EQ(result.fallbackCaps, 0u) << what;
        EXPECT_EQ(result.openChains, 0u) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SliceCases, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                             return "case" + std::to_string(param.param);
                         });

TEST(SliceMiss, PlanePastTheMeshLeavesItWhole) {
    const MeshData sphere = mesh::icosphere(2, 1.0f);
    for (const glm::vec3 normal : {glm::vec3{0, 1, 0}, glm::vec3{0, -1, 0}}) {
        const SliceResult result = cut(sphere, {{0.0f, 1.5f, 0.0f}, normal});
        EXPECT_EQ(result.status, SliceStatus::Missed);
        EXPECT_TRUE(result.pieces.empty());
    }
    // Touching the top vertex only: the plane moves off it and still misses.
    EXPECT_EQ(cut(sphere, {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}).status, SliceStatus::Missed);
}

// Seeded random planes through the bounds of round shapes: every cut sound, every miss a real miss.
TEST(SliceRandomPlanes, SphereAndTorus) {
    const std::vector<std::pair<std::string, MeshData>> shapes = {{"sphere", mesh::icosphere(3, 1.0f)},
                                                                  {"torus", mesh::torus(1.0f, 0.4f, 40, 20)}};
    std::mt19937 gen(20240611u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const SliceOptions options;
    for (const auto& [name, shape] : shapes) {
        const mesh::Bounds box = mesh::bounds(shape);
        const SliceTarget reused = SliceTarget::borrow(shape);
        MeshSlicer slicer;
        std::size_t cuts = 0;
        for (int i = 0; i < 60; ++i) {
            glm::vec3 normal{unit(gen), unit(gen), unit(gen)};
            if (glm::length(normal) < 0.1f) normal = {0.0f, 1.0f, 0.0f};
            const glm::vec3 t{unit(gen), unit(gen), unit(gen)};
            const glm::vec3 point = (box.min + box.max) * 0.5f + t * (box.max - box.min) * 0.6f;
            const SlicePlane plane{point, normal};
            // Odd planes through the reused target, even ones as one-off cuts.
            const SliceResult result =
                i % 2 == 1 ? slicer.cut(reused, plane, options) : cut(shape, plane, options);
            const std::string what = name + " plane " + std::to_string(i);
            if (result.status == SliceStatus::Missed) {
                const glm::vec3 n = glm::normalize(normal);
                float lo = 1e9f, hi = -1e9f;
                for (const glm::vec3& p : shape.positions) {
                    lo = std::min(lo, glm::dot(n, p - point));
                    hi = std::max(hi, glm::dot(n, p - point));
                }
                EXPECT_TRUE(lo > -options.planeEpsilon || hi < options.planeEpsilon) << what;
                continue;
            }
            ++cuts;
            test::expectSoundPieces(shape, plane, result, options.planeEpsilon, what);
        }
        EXPECT_GT(cuts, 20u) << name;
    }
}

}  // namespace
}  // namespace rb
