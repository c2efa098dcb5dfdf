// Hull points and mass for the pieces' rigid bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <tuple>

#include "platform/mesh/MeshMeasure.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/slicer/MeshSlicer.h"
#include "platform/slicer/PieceHull.h"

namespace rb {
namespace {

// Compares coordinates exactly and merges equal points, so the set's size is the number of
// distinct positions.
std::set<std::tuple<float, float, float>> asSet(std::span<const glm::vec3> points) {
    std::set<std::tuple<float, float, float>> s;
    for (const glm::vec3& p : points) s.insert({p.x, p.y, p.z});
    return s;
}

TEST(PieceHull, FlatShadedCubeGivesItsEightCorners) {
    MeshData cube;
    mesh::appendBox(cube, glm::vec3{-1.0f}, glm::vec3{1.0f}, 1, mesh::Facing::Outward);
    // Six faces with four corners of their own: each cube corner is stored three times, and the
    // hull must merge them.
    ASSERT_EQ(cube.positions.size(), 24u);
    const std::vector<glm::vec3> hull = hullPoints(cube, 64);
    EXPECT_EQ(hull.size(), 8u);
    // Eight points and eight distinct ones together rule out repeats.
    EXPECT_EQ(asSet(hull).size(), 8u);
    for (const glm::vec3& p : hull) EXPECT_EQ(glm::abs(p), glm::vec3{1.0f});
}

TEST(PieceHull, ManyPointsReduceToExtremeInputPoints) {
    const MeshData sphere = mesh::icosphere(4, 1.0f);
    const std::vector<glm::vec3> hull = hullPoints(sphere, 32);
    EXPECT_LE(hull.size(), 32u);
    // The lower bound keeps a hull of just a few points from passing.
    EXPECT_GE(hull.size(), 24u);
    const auto all = asSet(sphere.positions);
    // Exact lookup works because the hull must pick input points, not averaged or moved ones.
    for (const glm::vec3& p : hull) EXPECT_TRUE(all.contains({p.x, p.y, p.z}));
    // Spread over the whole surface: the reduced bounds are close to the sphere's.
    MeshData reduced;
    reduced.positions.assign(hull.begin(), hull.end());
    const mesh::Bounds b = mesh::bounds(reduced);
    // Takes the shortest reach along the six axis directions; on a unit sphere a side left without
    // points would pull it below 0.85.
    EXPECT_GT(std::min({b.max.x, b.max.y, b.max.z, -b.min.x, -b.min.y, -b.min.z}), 0.85f);
}

TEST(PieceHull, CutFillsHullPointsWhenAsked) {
    SliceOptions options;
    options.hullPoints = 16;
    const SliceResult result =
        cut(mesh::icosphere(3, 1.0f), {{0.0f, 0.0f, 0.01f}, {0.0f, 0.0f, 1.0f}}, options);
    ASSERT_EQ(result.pieces.size(), 2u);
    for (const SlicePiece& piece : result.pieces) {
        EXPECT_GE(piece.hull.size(), 8u);
        EXPECT_LE(piece.hull.size(), 16u);
        // Measured along each piece's own direction away from the plane, so one inequality serves
        // both sides; the small negative bound allows for rounding.
        for (const glm::vec3& p : piece.hull)
            EXPECT_GE(glm::dot(p - glm::vec3{0, 0, 0.01f}, piece.awayFromPlane), -1e-5f);
    }
    // Without options no hull is computed.
    EXPECT_TRUE(cut(mesh::icosphere(1, 1.0f), {{0, 0, 0.01f}, {0, 0, 1}}).pieces[0].hull.empty());
}

TEST(PieceHull, MassFollowsVolumeWithAFloor) {
    EXPECT_FLOAT_EQ(massFromVolume(2.0, 3.0f, 0.1f), 6.0f);
    // 1e-6 * 3 is far below the floor, so the floor of 0.1 is returned.
    EXPECT_FLOAT_EQ(massFromVolume(1e-6, 3.0f, 0.1f), 0.1f);
    EXPECT_FLOAT_EQ(massFromVolume(-2.0, 3.0f, 0.1f), 6.0f);  // an inside-out piece still weighs
}

}  // namespace
}  // namespace rb
