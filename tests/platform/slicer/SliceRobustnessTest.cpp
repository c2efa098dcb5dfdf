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

// A U whose posts each hold a closed cavity (posts x in [-1.5, -0.5] and [0.5, 1.5], up to y = 1.5).
MeshData hollowPostsU() {
    MeshData mesh = mesh::uShape();
    for (const float x : {-1.0f, 1.0f}) {
        mesh::appendBox(mesh, {x - 0.2f, 0.6f, -0.2f}, {x + 0.2f, 1.2f, 0.2f}, 1, mesh::Facing::Inward);
    }
    return mesh;
}

// Two boxes stacked on a common face (each repeats it): welded into one solid when the target is made.
MeshData stackedBoxes() {
    MeshData mesh;
    mesh::appendBox(mesh, {-1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, 1.0f}, 2, mesh::Facing::Outward);
    mesh::appendBox(mesh, {-1.0f, 0.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, 2, mesh::Facing::Outward);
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
        {"hollow box, the plane misses the cavity: it stays inside its shell",
         [] { return mesh::hollowBox(2.0f, 1.0f, 2); },
         {{0.0f, 0.7f, 0.0f}, {0.1f, 1.0f, 0.0f}},
         1,
         1,
         false},
        {"hollow box, the plane on the cavity's floor: no slab of the cavity",
         [] { return mesh::hollowBox(2.0f, 1.0f, 2); },
         {{0.0f, -0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}},
         1,
         1,
         true},
        {"U with a cavity in each post, cut below them: each post keeps its own",
         [] { return hollowPostsU(); },
         {{0.0f, 0.2f, 0.0f}, {0.0f, 1.0f, 0.05f}},
         1,
         2,
         false},
        {"U through the corner of a post's top: no tip of no thickness as a piece",
         [] { return mesh::uShape(); },
         {{-0.5f, 1.5f, 0.5f}, {-0.820866f, -0.363938f, -0.440145f}},
         1,
         1,
         true},
        {"boxes stacked on a shared face, cut across it",
         [] { return stackedBoxes(); },
         {{0.1f, 0.0f, 0.0f}, {1.0f, 0.4f, 0.0f}},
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
    const SliceOptions options;
    // A one-cut target integrates both sides; a reused one takes the second side from the mesh's sums.
    for (const SliceTarget::Use use : {SliceTarget::Use::OneCut, SliceTarget::Use::ManyCuts}) {
        const std::string what = c.name + (use == SliceTarget::Use::OneCut ? " (one cut)" : " (many cuts)");
        const SliceTarget target = SliceTarget::borrow(mesh, SliceTarget::Welding::ByPosition, use);
        const SliceResult result = MeshSlicer{}.cut(target, c.plane, options);
        test::expectSoundPieces(mesh, c.plane, result, result.planeEpsilon, what);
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

// The plane epsilon follows the mesh's size: on a small mesh a plane lying on a face is moved by a share of
// its size, and a plane on an outer face cuts nothing off (no slab of no real thickness).
TEST(SliceEpsilon, PlanesOnFacesOfSmallMeshesMoveByTheirScaleAndCutNoSlab) {
    struct Case {
        std::string name;
        float size;  // cube side
        SlicePlane plane;
        SliceStatus status;
    };
    const std::vector<Case> cases = {
        {"key-sized cube, plane on its top face, normal up",
         0.3f,
         {{0, 0.15f, 0}, {0, 1, 0}},
         SliceStatus::Missed},
        {"key-sized cube, plane on its top face, normal down",
         0.3f,
         {{0, 0.15f, 0}, {0, -1, 0}},
         SliceStatus::Missed},
        {"1 cm cube, plane on its side face", 0.01f, {{0.005f, 0, 0}, {-1, 0, 0}}, SliceStatus::Missed},
        {"1 cm cube through a layer of its vertices", 0.01f, {{0, 0.00125f, 0}, {0, 1, 0}}, SliceStatus::Cut},
        {"1 cm cube along a diagonal through vertex rows", 0.01f, {{0, 0, 0}, {1, 1, 0}}, SliceStatus::Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData cube;
        mesh::appendBox(cube, glm::vec3{-c.size / 2}, glm::vec3{c.size / 2}, 8, mesh::Facing::Outward);
        const SliceResult result = cut(cube, c.plane);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NEAR(result.planeEpsilon, SliceOptions{}.planeEpsilon * c.size, 1e-9f);
        EXPECT_LT(std::abs(result.planeShift), result.planeEpsilon);
        if (c.status == SliceStatus::Cut)
            test::expectSoundPieces(cube, c.plane, result, result.planeEpsilon, c.name);
    }
}

// A mesh large enough that its whole-mesh passes run in chunks on the slicer's helper threads: sound pieces,
// the same as without helpers.
TEST(SliceLarge, ChunkedPassesGiveSoundPieces) {
    const MeshData sphere = mesh::icosphere(7, 1.0f);
    const SliceTarget target = SliceTarget::borrow(sphere);
    MeshSlicer slicer(3), alone(0);
    for (const SlicePlane& plane :
         {SlicePlane{{0.01f, 0.02f, 0.0f}, glm::normalize(glm::vec3{0.3f, 1.0f, 0.2f})},
          SlicePlane{{0.0f, 0.9f, 0.0f}, {0.0f, 1.0f, 0.0f}}}) {
        const SliceResult result = slicer.cut(target, plane, {});
        test::expectSoundPieces(sphere, plane, result, result.planeEpsilon, "icosphere 7");
        const SliceResult expected = alone.cut(target, plane, {});
        ASSERT_EQ(result.pieces.size(), expected.pieces.size());
        for (std::size_t p = 0; p < expected.pieces.size(); ++p) {
            EXPECT_EQ(result.pieces[p].mesh.indices, expected.pieces[p].mesh.indices);
            EXPECT_NEAR(result.pieces[p].volume, expected.pieces[p].volume,
                        1e-9 * std::abs(expected.pieces[p].volume));
        }
    }
}

// The chunked passes on small meshes (helpers from the first triangle, stores past the caches from the
// first byte): a welded flat-shaded box, a sphere sharing its vertices and two spheres side by side (two
// parts per side: what the helpers wrote meanwhile for one part per side is written over), each with an
// unused vertex, cut next to a vertex (the plane moves, in chunks, and a vertex changes sides) and off
// them, in both part modes, give what one thread gives, and what a target without its runs' balls and
// sums gives, piece for piece.
TEST(SliceLarge, ChunkedPassesMatchOneThreadOnShiftedCuts) {
    MeshData box;
    mesh::appendBox(box, glm::vec3{-1.0f}, glm::vec3{1.0f}, 24, mesh::Facing::Outward);
    MeshData pair;
    for (const float x : {-1.5f, 1.5f}) {
        const MeshData s = mesh::icosphere(3, 1.0f);
        const auto base = static_cast<std::uint32_t>(pair.positions.size());
        for (std::size_t i = 0; i < s.positions.size(); ++i) {
            pair.positions.push_back(s.positions[i] + glm::vec3{x, 0.0f, 0.0f});
            pair.normals.push_back(s.normals[i]);
        }
        for (const std::uint32_t i : s.indices) pair.indices.push_back(base + i);
    }
    for (MeshData mesh : {box, mesh::icosphere(4, 1.0f), pair}) {
        mesh.positions.push_back(glm::vec3{5.0f});  // used by no triangle
        mesh.normals.push_back(glm::vec3{0.0f, 1.0f, 0.0f});
        const SliceTarget target = SliceTarget::borrow(mesh);
        MeshSlicer chunked(3, 0, 0), alone(0);
        std::size_t through = 0;  // a vertex halfway up, just above the plane: the shift moves it below
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            if (std::abs(mesh.positions[i].y - 0.3f) < std::abs(mesh.positions[through].y - 0.3f))
                through = i;
        }
        const glm::vec3 nearby = mesh.positions[through] - glm::vec3{0.0f, 1e-6f * target.scale(), 0.0f};
        for (const PartSplit parts : {PartSplit::Connected, PartSplit::WholeSide}) {
            SliceOptions options;
            options.parts = parts;
            for (const SlicePlane& plane :
                 {SlicePlane{nearby, {0.0f, 1.0f, 0.0f}},
                  SlicePlane{{0.1f, 0.0f, 0.03f}, glm::normalize(glm::vec3{1.0f, 0.4f, 0.2f})}}) {
                const SliceResult result = chunked.cut(target, plane, options);
                test::expectSoundPieces(mesh, plane, result, result.planeEpsilon, "chunked");
                const SliceResult expected = alone.cut(target, plane, options);
                // A one-cut target has no runs' balls or sums: every triangle and vertex is looked at.
                const SliceResult plain = cut(mesh, plane, options);
                ASSERT_EQ(plain.pieces.size(), expected.pieces.size());
                for (std::size_t p = 0; p < expected.pieces.size(); ++p)
                    EXPECT_EQ(plain.pieces[p].mesh.indices, expected.pieces[p].mesh.indices);
                EXPECT_EQ(result.planeShift, expected.planeShift);
                if (plane.normal.y == 1.0f) {
                    EXPECT_NE(result.planeShift, 0.0f) << "the vertex on the plane moves it";
                }
                ASSERT_EQ(result.pieces.size(), expected.pieces.size());
                for (std::size_t p = 0; p < expected.pieces.size(); ++p) {
                    EXPECT_EQ(result.pieces[p].mesh.positions, expected.pieces[p].mesh.positions);
                    EXPECT_EQ(result.pieces[p].mesh.normals, expected.pieces[p].mesh.normals);
                    EXPECT_EQ(result.pieces[p].mesh.indices, expected.pieces[p].mesh.indices);
                    EXPECT_NEAR(result.pieces[p].volume, expected.pieces[p].volume,
                                1e-9 * std::abs(expected.pieces[p].volume));
                }
            }
        }
    }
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
            test::expectSoundPieces(shape, plane, result, result.planeEpsilon, what);
        }
        EXPECT_GT(cuts, 20u) << name;
    }
}

}  // namespace
}  // namespace rb
