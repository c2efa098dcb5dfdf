// The measuring tools the slicer's checks stand on: volumes, closedness, welding and components, and the
// primitive shapes being what they claim.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/mesh/MeshComponents.h"
#include "platform/mesh/MeshMeasure.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/mesh/MeshWeld.h"

namespace rb {
namespace {

constexpr double kPi = std::numbers::pi;

// Each shape must be closed and have the volume worked out by hand. The volume is expected
// positive, so the faces must point outward even for the outline given clockwise.
TEST(MeshMeasure, PrimitivesAreClosedWithTheirVolumes) {
    struct Case {
        std::string name;
        std::function<MeshData()> make;
        double volume;
        double tolerance;  // relative; round shapes are faceted
    };
    // The box is 2 * 1 * 4 = 8 and the hollow box 2^3 - 1^3 = 7. The torus follows 2 * pi^2 * R *
    // r^2 with R = 1 and r^2 = 0.0625. The hexagon fills a 3 by 2 rectangle less four corners of
    // 0.5 each, so its area is 4.
    const std::vector<Case> cases = {
        {"box",
         [] {
             MeshData m;
             mesh::appendBox(m, {1.0f, 2.0f, 3.0f}, {3.0f, 3.0f, 7.0f}, 3, mesh::Facing::Outward);
             return m;
         },
         8.0, 1e-9},
        {"hollow box", [] { return mesh::hollowBox(2.0f, 1.0f, 2); }, 7.0, 1e-9},
        {"U", [] { return mesh::uShape(); }, 9.0 - 2.0, 1e-9},
        {"sphere", [] { return mesh::icosphere(4, 2.0f); }, 4.0 / 3.0 * kPi * 8.0, 0.01},
        {"torus", [] { return mesh::torus(1.0f, 0.25f, 64, 32); }, 2.0 * kPi * kPi * 0.0625, 0.01},
        // A right triangle of legs 2 and 1 (area 1) and a unit square turned the other way round.
        {"prism along x",
         [] {
             const std::vector<glm::vec2> tri = {{0, 0}, {2, 0}, {0, 1}};
             return mesh::convexPrism(tri, 0, -1.0f, 2.0f);
         },
         3.0, 1e-6},
        {"prism along y, clockwise outline",
         [] {
             const std::vector<glm::vec2> square = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
             return mesh::convexPrism(square, 1, 0.5f, 1.0f);
         },
         0.5, 1e-6},
        {"prism along z",
         [] {
             const std::vector<glm::vec2> hexagon = {{1, 0}, {2, 0}, {3, 1}, {2, 2}, {1, 2}, {0, 1}};
             return mesh::convexPrism(hexagon, 2, 0.0f, 0.25f);
         },
         4.0 * 0.25, 1e-6},
    };
    for (const Case& c : cases) {
        const MeshData m = c.make();
        // The edges are checked as well because a volume summed over the surface only means
        // something when that surface is closed.
        const mesh::EdgeReport edges = mesh::checkEdges(m);
        EXPECT_TRUE(edges.closed()) << c.name << ": " << edges.unmatched << " unmatched, " << edges.repeated
                                    << " repeated";
        // The tolerance is scaled by the volume: 0.01 allows the sphere, about 33.5, to be off by
        // about 0.335.
        EXPECT_NEAR(mesh::volumeMoments(m).volume, c.volume, c.tolerance * c.volume) << c.name;
    }
    // The centroid is the midpoint of the two corners, for example (3 + 7) / 2 = 5 in z. The box
    // lies off the origin, so a centroid left at zero would show.
    MeshData box;
    mesh::appendBox(box, {1.0f, 2.0f, 3.0f}, {3.0f, 3.0f, 7.0f}, 1, mesh::Facing::Outward);
    EXPECT_LT(glm::distance(mesh::volumeMoments(box).centroid, glm::dvec3{2.0, 2.5, 5.0}), 1e-12);
}

// Either turning direction is accepted, but each corner must really turn, so a straight corner or
// a repeated point is refused. The star turns the same way at every corner yet goes round twice,
// so looking at the sign of the turns alone would let it through. Comparisons with NaN are false,
// so that case catches a check that only looks for bad turns.
TEST(MeshPrimitives, OnlyConvexOutlinesMakePrisms) {
    struct Case {
        std::string name;
        std::vector<glm::vec2> outline;
        bool convex;
    };
    const std::vector<Case> cases = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"square, clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"a point on a straight edge", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, false},
        {"a repeated point", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, false},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false},
        {"five-pointed star drawn in one stroke", {{0, 3}, {2, -3}, {-3, 1}, {3, 1}, {-2, -3}}, false},
        {"not a number", {{0, 0}, {1, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(mesh::isConvexOutline(c.outline), c.convex) << c.name;
}

// In a closed mesh each edge is run once in each direction by its two triangles. Each case below
// breaks that in a different way.
TEST(MeshMeasure, EdgeCheckFindsHolesFlipsAndRepeats) {
    const MeshData sphere = mesh::icosphere(1, 1.0f);
    MeshData holed = sphere;
    // Dropping the last triangle leaves its three neighbouring edges without a partner.
    holed.indices.resize(holed.indices.size() - 3);
    EXPECT_EQ(mesh::checkEdges(holed).unmatched, 3u);
    MeshData flipped = sphere;
    // Swapping two indices reverses the winding of the first triangle, so its edges now run the
    // same way as those of its neighbours.
    std::swap(flipped.indices[0], flipped.indices[1]);
    EXPECT_FALSE(mesh::checkEdges(flipped).closed());
    EXPECT_GT(mesh::checkEdges(flipped).repeated, 0u);
    MeshData doubled = sphere;
    // A second copy of the first triangle makes three directed edges occur twice, and the six
    // expected are both occurrences of each. The indices are copied from sphere because inserting
    // a vector's own range into itself is not allowed.
    doubled.indices.insert(doubled.indices.end(), sphere.indices.begin(), sphere.indices.begin() + 3);
    EXPECT_EQ(mesh::checkEdges(doubled).repeated, 6u);
}

TEST(MeshWeld, SamePositionsWeldIncludingSignedZero) {
    // The second point differs only in the sign of zero, which compares equal although its bits
    // differ. The third is one float step above 2 and must stay apart, so welding is exact, not by
    // tolerance. Each point maps to the first index with its position, leaving 0, 2 and 3 as the
    // unique ones.
    const std::vector<glm::vec3> points = {{0.0f, 1.0f, 2.0f},
                                           {-0.0f, 1.0f, 2.0f},
                                           {0.0f, 1.0f, 2.0000002f},
                                           {5.0f, 5.0f, 5.0f},
                                           {0.0f, 1.0f, 2.0f}};
    const mesh::WeldMap weld = mesh::weldByPosition(points);
    EXPECT_EQ(weld.canonical, (std::vector<std::uint32_t>{0, 0, 2, 3, 0}));
    EXPECT_EQ(weld.uniqueCount, 3u);
    EXPECT_FALSE(weld.isIdentity());
}

TEST(MeshComponents, SeparatePartsAndTheirFirstUsedVertex) {
    MeshData m = mesh::icosphere(1, 1.0f);
    const std::size_t first = m.positions.size();
    MeshData open = mesh::icosphere(1, 1.0f);
    // The missing triangle makes a hole but does not split the sphere: its corners are still used
    // by other triangles.
    open.indices.resize(open.indices.size() - 3);
    for (const glm::vec3& p : open.positions) m.positions.push_back(p + glm::vec3{5.0f, 0.0f, 0.0f});
    // The second sphere's indices count from its own start, so they are shifted past the vertices
    // of the first.
    for (const std::uint32_t i : open.indices) m.indices.push_back(static_cast<std::uint32_t>(first) + i);
    m.positions.push_back({9.0f, 9.0f, 9.0f});  // used by no triangle
    const mesh::Components c = mesh::findComponents(m, {});
    // The parts are the two spheres and the unused vertex, which forms a part of its own. As no
    // triangle uses it, its first used vertex is the largest 32-bit value, so check for that
    // before using firstVertex as an index.
    ASSERT_EQ(c.count(), 3u);
    EXPECT_EQ(c.ofVertex[0], 0u);
    EXPECT_EQ(c.ofVertex[first], 1u);
    EXPECT_EQ(c.firstVertex[1], first);
    EXPECT_EQ(c.firstVertex[2], std::numeric_limits<std::uint32_t>::max());

    // A flat-shaded box is one part only once its corners are welded.
    MeshData box;
    mesh::appendBox(box, glm::vec3{-1.0f}, glm::vec3{1.0f}, 1, mesh::Facing::Outward);
    // Without a weld map the six sides share no vertices, so each is its own part. Passing the
    // canonical indices joins them along the box's edges.
    EXPECT_EQ(mesh::findComponents(box, {}).count(), 6u);
    const mesh::Components welded = mesh::findComponents(box, mesh::weldByPosition(box.positions).canonical);
    EXPECT_EQ(welded.count(), 1u);
}

}  // namespace
}  // namespace rb
