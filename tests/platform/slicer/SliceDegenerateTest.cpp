// Inputs that must not crash or mislead: bad data is rejected with a reason, empty meshes and misses are
// left alone, open meshes are capped only where a cut loop closes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/mesh/MeshMeasure.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/slicer/MeshSlicer.h"

namespace rb {
namespace {

const SlicePlane kLevel{{0.0f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}};

TEST(SliceRejects, BadMeshesAndPlanesWithAReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::string name;
        std::function<void(MeshData&, SlicePlane&)> spoil;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"NaN position", [&](MeshData& m, SlicePlane&) { m.positions[5].y = nan; }, "not finite"},
        {"infinite position", [&](MeshData& m, SlicePlane&) { m.positions[0].x = inf; }, "not finite"},
        {"index past the vertices", [](MeshData& m, SlicePlane&) { m.indices[7] = 100000; }, "past the"},
        {"indices not in threes", [](MeshData& m, SlicePlane&) { m.indices.pop_back(); }, "multiple of 3"},
        {"normals missing for some", [](MeshData& m, SlicePlane&) { m.normals.pop_back(); }, "normals"},
        {"colours of another count", [](MeshData& m, SlicePlane&) { m.colors.resize(3, glm::vec4{1.0f}); },
         "colours"},
        {"a triangle turned over", [](MeshData& m, SlicePlane&) { std::swap(m.indices[1], m.indices[2]); },
         "turned over"},
        {"a solid repeated: its edges meet four triangles",
         [](MeshData& m, SlicePlane&) {
             const MeshData copy = m;
             const auto base = static_cast<std::uint32_t>(m.positions.size());
             m.positions.insert(m.positions.end(), copy.positions.begin(), copy.positions.end());
             m.normals.insert(m.normals.end(), copy.normals.begin(), copy.normals.end());
             for (const std::uint32_t i : copy.indices) m.indices.push_back(base + i);
         },
         "not a manifold surface"},
        {"zero plane normal", [](MeshData&, SlicePlane& p) { p.normal = glm::vec3{0.0f}; }, "plane"},
        {"NaN plane point", [&](MeshData&, SlicePlane& p) { p.point.x = nan; }, "plane"},
    };
    for (const Case& c : cases) {
        MeshData mesh = mesh::icosphere(1, 1.0f);
        SlicePlane plane = kLevel;
        c.spoil(mesh, plane);
        const SliceResult result = cut(mesh, plane);
        EXPECT_EQ(result.status, SliceStatus::Rejected) << c.name;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
        EXPECT_TRUE(result.pieces.empty()) << c.name;
    }
}

TEST(SliceRejects, EmptyMeshIsLeftAlone) {
    const SliceResult result = cut(MeshData{}, kLevel);
    EXPECT_EQ(result.status, SliceStatus::Missed);
    EXPECT_TRUE(result.error.empty());
}

TEST(SliceOpenMesh, OpenTubeCapsWhereTheLoopClosesOnly) {
    MeshData tube = mesh::torus(1.0f, 0.3f, 24, 12);
    // Drop the triangles of one ring segment: the ring becomes an open tube with two rim loops.
    tube.indices.erase(tube.indices.begin(), tube.indices.begin() + 12 * 6);
    ASSERT_FALSE(mesh::checkEdges(tube).closed());

    // Across the tube (through both its sides): each cut loop goes around the tube and closes.
    const SliceResult across = cut(tube, {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.05f}});
    ASSERT_EQ(across.status, SliceStatus::Cut);
    EXPECT_EQ(across.openChains, 0u);
    EXPECT_EQ(across.fallbackCaps, 0u);

    // Along the ring: the lines run into the open ends and cannot close; no caps, no crash.
    SliceOptions options;
    options.capColor = glm::vec4{0.0f, 1.0f, 0.0f, 1.0f};
    const SliceResult along = cut(tube, {{0.0f, 0.02f, 0.0f}, {0.0f, 1.0f, 0.0f}}, options);
    ASSERT_EQ(along.status, SliceStatus::Cut);
    EXPECT_EQ(along.openChains, 2u);
    std::size_t capped = 0;
    for (const SlicePiece& piece : along.pieces) {
        capped += piece.mesh.capVertices;
    }
    EXPECT_EQ(capped, 0u);
}

TEST(SliceOpenMesh, SingleTriangleSplitsIntoTwoSides) {
    MeshData tri;
    tri.positions = {{-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    tri.indices = {0, 1, 2};
    const SliceResult result = cut(tri, {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    ASSERT_EQ(result.status, SliceStatus::Cut);
    ASSERT_EQ(result.pieces.size(), 2u);
    std::size_t triangles = 0;
    for (const SlicePiece& piece : result.pieces) triangles += piece.mesh.triangleCount();
    EXPECT_EQ(triangles, 3u);  // one above the plane, a split quad below
    EXPECT_EQ(result.openChains, 1u);
}

}  // namespace
}  // namespace rb
