// What the pieces carry besides their shape: cap normals, UVs and colours, the side surfaces' own
// attributes, the split option, and the plane given by a transform.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/mesh/MeshMeasure.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/slicer/MeshSlicer.h"

namespace rb {
namespace {

bool onPlane(const SlicePlane& plane, glm::vec3 p, float eps) {
    return std::abs(glm::dot(glm::normalize(plane.normal), p - plane.point)) <= eps;
}

// A cube coloured red with UVs (0.25, 0.75) everywhere, cut level: the caps are the vertex range at the
// end that takes the cap colour (no per-vertex colour stored for it), and they lie on the plane.
TEST(SliceSurface, CapsHavePlaneNormalPlanarUvsAndCapColourWhileSidesKeepTheirs) {
    MeshData cube;
    mesh::appendBox(cube, glm::vec3{-1.0f}, glm::vec3{1.0f}, 2, mesh::Facing::Outward);
    cube.colors.assign(cube.positions.size(), glm::vec4{1.0f, 0.0f, 0.0f, 1.0f});
    cube.uvs.assign(cube.positions.size(), glm::vec2{0.25f, 0.75f});
    cube.materialColor = glm::vec4{0.5f, 0.5f, 0.5f, 1.0f};
    const SlicePlane plane{{0.0f, 0.3f, 0.0f}, glm::normalize(glm::vec3{0.2f, 1.0f, -0.1f})};
    SliceOptions options;
    options.capColor = glm::vec4{0.0f, 1.0f, 0.0f, 1.0f};
    options.capUvScale = 2.0f;
    const SliceResult result = cut(cube, plane, options);
    ASSERT_EQ(result.status, SliceStatus::Cut);
    ASSERT_EQ(result.pieces.size(), 2u);
    for (const SlicePiece& piece : result.pieces) {
        const MeshData& m = piece.mesh;
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_GT(m.capVertices, 0u);
        ASSERT_EQ(m.colors.size(), m.positions.size() - m.capVertices);
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        EXPECT_EQ(m.capColor, options.capColor);
        EXPECT_EQ(m.materialColor, cube.materialColor);
        std::vector<glm::vec2> capUvs;
        std::vector<glm::vec3> capPoints;
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            if (i >= m.colouredVertices()) {
                EXPECT_TRUE(onPlane(plane, m.positions[i], result.planeEpsilon));
                EXPECT_LT(glm::distance(m.normals[i], -piece.awayFromPlane), 1e-6f);
                capUvs.push_back(m.uvs[i]);
                capPoints.push_back(m.positions[i]);
            } else {
                EXPECT_EQ(m.colors[i], cube.colors[0]);
                EXPECT_EQ(m.uvs[i], cube.uvs[0]);
            }
        }
        ASSERT_GE(capPoints.size(), 3u);
        // Planar UVs: distances between cap points, scaled, are distances between their UVs.
        for (std::size_t i = 1; i < capPoints.size(); ++i) {
            EXPECT_NEAR(glm::distance(capUvs[i], capUvs[0]), 2.0f * glm::distance(capPoints[i], capPoints[0]),
                        1e-4f);
        }
        // Every cap triangle faces away from the piece, along its cap normal.
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            if (a < m.colouredVertices()) continue;
            const glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            EXPECT_LE(glm::dot(n, piece.awayFromPlane), 0.0f);
        }
    }
}

// A piece cut again: its first cut face is ordinary surface now and keeps its colour; the new cut face
// is the new range at the end.
TEST(SliceSurface, PieceCutAgainKeepsItsFirstCutFaceColour) {
    const MeshData sphere = mesh::icosphere(2, 1.0f);
    SliceOptions first;
    first.capColor = glm::vec4{0.0f, 1.0f, 0.0f, 1.0f};
    const SliceResult once = cut(sphere, {{0.0f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}}, first);
    ASSERT_EQ(once.pieces.size(), 2u);
    const MeshData& half = once.pieces[0].mesh;
    SliceOptions second;
    second.capColor = glm::vec4{0.0f, 0.0f, 1.0f, 1.0f};
    const SliceResult twice = cut(half, {{0.1f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, second);
    ASSERT_EQ(twice.status, SliceStatus::Cut);
    ASSERT_EQ(twice.pieces.size(), 2u);
    for (const SlicePiece& piece : twice.pieces) {
        const MeshData& m = piece.mesh;
        ASSERT_EQ(m.colors.size(), m.colouredVertices());
        std::size_t firstCap = 0, white = 0;
        for (std::size_t i = 0; i < m.colouredVertices(); ++i) {
            firstCap += m.vertexColor(i) == first.capColor ? 1u : 0u;
            white += m.vertexColor(i) == glm::vec4{1.0f} ? 1u : 0u;
        }
        EXPECT_GT(firstCap, 0u);
        EXPECT_EQ(firstCap + white, m.colouredVertices());
        EXPECT_EQ(m.capColor, second.capColor);
        EXPECT_TRUE(mesh::checkEdges(m).closed());
    }
}

// Each face of this cube is a quad split along its diagonal, and the plane crosses four faces and their
// diagonals: the diagonal's cut point lies on the line between its two neighbours. It leaves the cap (its
// side triangles follow), so each cap is the four corners in two triangles and no triangle of no area.
TEST(SliceSurface, CutPointsInLineWithTheirNeighboursLeaveTheCap) {
    MeshData cube;
    mesh::appendBox(cube, glm::vec3{-1.0f}, glm::vec3{1.0f}, 1, mesh::Facing::Outward);
    const SlicePlane plane{{0.0f, 0.3f, 0.0f}, glm::normalize(glm::vec3{-0.2f, 1.0f, 0.1f})};
    SliceOptions options;
    options.capColor = glm::vec4{0.0f, 1.0f, 0.0f, 1.0f};
    const SliceResult result = cut(cube, plane, options);
    ASSERT_EQ(result.status, SliceStatus::Cut);
    ASSERT_EQ(result.pieces.size(), 2u);
    for (const SlicePiece& piece : result.pieces) {
        const MeshData& m = piece.mesh;
        std::size_t capVertices = 0, capTriangles = 0;
        capVertices = m.capVertices;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                            c = m.positions[m.indices[t + 2]];
            EXPECT_GT(glm::length(glm::cross(b - a, c - a)), 1e-3f) << "a triangle of no area";
            capTriangles += m.indices[t] >= m.colouredVertices() ? 1u : 0u;
        }
        EXPECT_EQ(capVertices, 4u);
        EXPECT_EQ(capTriangles, 2u);
        EXPECT_TRUE(mesh::checkEdges(m).closed());
    }
}

TEST(SliceSurface, MeshWithoutAttributesGetsNoColourUvOrNormalArrays) {
    MeshData bare = mesh::icosphere(2, 1.0f);
    bare.normals.clear();
    const SliceResult result = cut(bare, {{0.0f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    ASSERT_EQ(result.pieces.size(), 2u);
    for (const SlicePiece& piece : result.pieces) {
        EXPECT_TRUE(piece.mesh.normals.empty());
        EXPECT_TRUE(piece.mesh.colors.empty());
        EXPECT_TRUE(piece.mesh.uvs.empty());
        EXPECT_GT(piece.mesh.capVertices, 0u);
        for (std::size_t i = 0; i < piece.mesh.positions.size(); ++i)
            EXPECT_EQ(piece.mesh.vertexColor(i), glm::vec4{1.0f});  // the default cap colour is white too
        EXPECT_TRUE(mesh::checkEdges(piece.mesh).closed());
    }
}

TEST(SliceSurface, SideNormalsAlongTheCutAreInterpolated) {
    const MeshData sphere = mesh::icosphere(3, 1.0f);
    const SliceResult result = cut(sphere, {{0.0f, 0.2f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    ASSERT_EQ(result.pieces.size(), 2u);
    for (const SlicePiece& piece : result.pieces) {
        const MeshData& m = piece.mesh;
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            if (std::abs(m.positions[i].y - 0.2f) > 1e-4f) continue;
            const bool cap = std::abs(std::abs(m.normals[i].y) - 1.0f) < 1e-6f;
            // A sphere's side normal points outward, close to the position's direction.
            if (!cap) {
                EXPECT_GT(glm::dot(m.normals[i], glm::normalize(m.positions[i])), 0.99f);
            }
            EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-5f);
        }
    }
}

TEST(SliceSurface, WholeSideOptionKeepsOnePiecePerSide) {
    SliceOptions options;
    options.parts = PartSplit::WholeSide;
    const SliceResult result = cut(mesh::uShape(), {{0.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}}, options);
    ASSERT_EQ(result.pieces.size(), 2u);
    EXPECT_NE(result.pieces[0].side, result.pieces[1].side);
    // Two posts in one piece: two closed shells, so still closed.
    for (const SlicePiece& piece : result.pieces) EXPECT_TRUE(mesh::checkEdges(piece.mesh).closed());
}

TEST(SliceSurface, SeparateComponentsStaySeparatePieces) {
    // Two spheres side by side, the plane through both and a third sphere wholly above.
    MeshData pair;
    for (const glm::vec3 offset : {glm::vec3{-3, 0, 0}, glm::vec3{3, 0, 0}, glm::vec3{0, 5, 0}}) {
        const MeshData s = mesh::icosphere(2, 1.0f);
        const auto base = static_cast<std::uint32_t>(pair.positions.size());
        for (std::size_t i = 0; i < s.positions.size(); ++i) {
            pair.positions.push_back(s.positions[i] + offset);
            pair.normals.push_back(s.normals[i]);
        }
        for (const std::uint32_t i : s.indices) pair.indices.push_back(base + i);
    }
    const SliceResult result = cut(pair, {{0.0f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}});
    ASSERT_EQ(result.status, SliceStatus::Cut);
    std::size_t above = 0, below = 0;
    for (const SlicePiece& piece : result.pieces) {
        ++(piece.side == SliceSide::Above ? above : below);
        EXPECT_TRUE(mesh::checkEdges(piece.mesh).closed());
    }
    EXPECT_EQ(above, 3u);
    EXPECT_EQ(below, 2u);
}

TEST(SliceSurface, ReusedResultGivesTheSamePieces) {
    const MeshData torus = mesh::torus(1.0f, 0.3f, 24, 12);
    const SliceTarget target = SliceTarget::borrow(torus);
    MeshSlicer slicer;
    const SlicePlane first{{0.0f, 0.05f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    const SlicePlane second{{0.2f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.0f}};
    SliceResult reused;
    slicer.cut(target, first, {}, reused);
    slicer.cut(target, second, {}, reused);
    const SliceResult fresh = MeshSlicer{}.cut(target, second, {});
    ASSERT_EQ(reused.pieces.size(), fresh.pieces.size());
    for (std::size_t i = 0; i < fresh.pieces.size(); ++i) {
        EXPECT_EQ(reused.pieces[i].mesh.positions, fresh.pieces[i].mesh.positions);
        EXPECT_EQ(reused.pieces[i].mesh.indices, fresh.pieces[i].mesh.indices);
        EXPECT_EQ(reused.pieces[i].volume, fresh.pieces[i].volume);
    }
}

// Points on the world plane land on the local plane, and the world's "above" stays above, under rotation,
// non-uniform scale and translation.
TEST(SlicePlaneTransform, WorldPlaneMapsOntoLocalPlane) {
    glm::mat4 m = glm::translate(glm::mat4{1.0f}, glm::vec3{3.0f, -2.0f, 5.0f});
    m = glm::rotate(m, 0.7f, glm::normalize(glm::vec3{1.0f, 2.0f, 0.5f}));
    m = glm::scale(m, glm::vec3{2.0f, 0.5f, 1.5f});
    const glm::vec3 worldPoint{3.5f, -1.0f, 4.0f};
    const glm::vec3 worldUp = glm::normalize(glm::vec3{0.3f, 1.0f, -0.4f});
    const SlicePlane local = planeInLocalSpace(m, worldPoint, worldUp);
    EXPECT_NEAR(glm::length(local.normal), 1.0f, 1e-6f);
    const glm::mat4 inverse = glm::inverse(m);
    std::mt19937 gen(7u);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);
    const glm::vec3 t1 = glm::normalize(glm::cross(worldUp, glm::vec3{1, 0, 0}));
    const glm::vec3 t2 = glm::cross(worldUp, t1);
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 onWorld = worldPoint + u(gen) * t1 + u(gen) * t2;
        const glm::vec3 inLocal{inverse * glm::vec4{onWorld, 1.0f}};
        EXPECT_NEAR(glm::dot(local.normal, inLocal - local.point), 0.0f, 1e-4f);
        const glm::vec3 aboveLocal{inverse * glm::vec4{onWorld + worldUp * 0.5f, 1.0f}};
        EXPECT_GT(glm::dot(local.normal, aboveLocal - local.point), 0.0f);
    }
    EXPECT_EQ(planeInLocalSpace(glm::mat4{0.0f}, worldPoint, worldUp).normal, glm::vec3{0.0f});
}

}  // namespace
}  // namespace rb
