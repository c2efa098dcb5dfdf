#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/mesh/MeshData.h"
#include "platform/mesh/MeshMeasure.h"
#include "platform/slicer/SlicePlane.h"
#include "platform/slicer/SliceTypes.h"

namespace rb::test {

// What every cut of a closed mesh must give: closed, consistently wound pieces whose volumes add up to the
// original's, each wholly on its own side of the plane (within eps) and reaching more than eps into it (no
// slab of no real thickness), with the volume and centre it reports.
inline void expectSoundPieces(const MeshData& original, const SlicePlane& plane, const SliceResult& result,
                              float eps, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(result.status, SliceStatus::Cut) << result.error;
    const double whole = mesh::volumeMoments(original).volume;
    double sum = 0.0;
    const glm::vec3 n = glm::normalize(plane.normal);
    for (std::size_t i = 0; i < result.pieces.size(); ++i) {
        const SlicePiece& piece = result.pieces[i];
        SCOPED_TRACE("piece " + std::to_string(i));
        const mesh::EdgeReport edges = mesh::checkEdges(piece.mesh);
        EXPECT_TRUE(edges.closed()) << edges.unmatched << " unmatched and " << edges.repeated
                                    << " repeated of " << edges.edges << " edges";
        const mesh::VolumeMoments measured = mesh::volumeMoments(piece.mesh);
        EXPECT_GT(measured.volume, 0.0);
        EXPECT_NEAR(piece.volume, measured.volume, 1e-5 * std::abs(whole));
        EXPECT_NEAR(glm::distance(glm::dvec3{piece.centroid}, measured.centroid), 0.0, 1e-4);
        sum += measured.volume;
        const float sign = piece.side == SliceSide::Above ? 1.0f : -1.0f;
        EXPECT_LT(glm::distance(piece.awayFromPlane, sign * n), 1e-6f);
        float worst = 0.0f, deepest = 0.0f;
        for (const glm::vec3& p : piece.mesh.positions) {
            worst = std::min(worst, sign * glm::dot(n, p - plane.point));
            deepest = std::max(deepest, sign * glm::dot(n, p - plane.point));
        }
        EXPECT_GE(worst, -eps) << "a vertex lies on the wrong side";
        EXPECT_GT(deepest, eps) << "a piece of no real thickness";
    }
    EXPECT_NEAR(sum, whole, 1e-5 * std::abs(whole));
}

}  // namespace rb::test
