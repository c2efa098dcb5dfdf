/*
 * Builds primitives under a rigid or a mirroring matrix and checks each for closure, then for
 * outward winding, then against a known volume where one is given. The order matters, because the
 * signed volume is independent of the origin only for a closed surface.
 */
#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace rb {
namespace {

// Signed volume by the divergence theorem: positive exactly when every face winds outward.
float signedVolume(const MeshData& m) {
    float v = 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        // One triangle adds the signed volume of its tetrahedron with the origin; the parts
        // outside the solid cancel out once all faces are summed.
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

// Closed and consistently wound: every directed edge (by position) is matched by its reverse.
bool closedAndConsistent(const MeshData& m) {
    using Key = std::tuple<long, long, long>;
    // Faces may hold their own copies of a corner, so corners are matched by position rounded to
    // 1e-4: 0.50001 and 0.5 both give 5000.
    auto key = [](glm::vec3 p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        for (std::size_t e = 0; e < 3; ++e) {
            const Key from = key(m.positions[m.indices[i + e]]);
            const Key to = key(m.positions[m.indices[i + (e + 1) % 3]]);
            // A zero-length edge would be its own reverse and prove nothing.
            if (from != to) ++edges[{from, to}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        // A missing face leaves an edge without its reverse; a flipped one makes the edge run
        // twice the same way.
        if (reverse == edges.end() || reverse->second != count) return false;
    }
    return true;
}

TEST(MeshBuilderTest, PrimitivesAreClosedAndWindOutward) {
    const glm::mat4 placed =
        glm::rotate(glm::translate(glm::mat4(1.0f), {3, -2, 7}), 0.7f, glm::vec3(1, 2, 3));
    // The negative scale turns triangles inside out but keeps the size of the volume, so a
    // positive result shows that the builder restored the winding.
    const glm::mat4 mirrored = glm::scale(placed, {-1.0f, 1.0f, 1.0f});
    const float hexArea = 1.5f * std::sqrt(3.0f) * 0.25f;  // regular hexagon, circumradius 0.5
    struct Case {
        const char* name;
        MeshBuilder mesh;
        float volume;  // < 0: only its sign is checked
    };
    // Box sizes are half extents, hence the factor 8. The cone is a third of its prism: 0.6495 * 3
    // / 3.
    const Case cases[] = {
        {"box", MeshBuilder().box(placed, {0.5f, 1.0f, 2.0f}, glm::vec4(1.0f)), 8.0f * 0.5f * 1.0f * 2.0f},
        {"mirroredBox", MeshBuilder().box(mirrored, {0.5f, 1.0f, 2.0f}, glm::vec4(1.0f)), 8.0f},
        {"prism", MeshBuilder().prism(placed, 6, 0.5f, 0.5f, 2.0f, glm::vec4(1.0f)), hexArea * 2.0f},
        {"cone", MeshBuilder().prism(placed, 6, 0.5f, 0.0f, 3.0f, glm::vec4(1.0f)), hexArea * 3.0f / 3.0f},
        {"mirroredCone", MeshBuilder().prism(mirrored, 6, 0.5f, 0.0f, 3.0f, glm::vec4(1.0f)), hexArea},
        {"frustum", MeshBuilder().prism(placed, 5, 1.0f, 0.5f, 1.0f, glm::vec4(1.0f)), -1.0f},
        {"icosahedron", MeshBuilder().icosphere(placed, 1.0f, 0, glm::vec4(1.0f)), 2.53615f},
        {"icosphere", MeshBuilder().icosphere(mirrored, 1.0f, 2, glm::vec4(1.0f)), -1.0f},
        {"star", MeshBuilder().star(placed, 4, 1.0f, 0.3f, 0.1f, glm::vec4(1.0f)), -1.0f},
        {"mirroredStar", MeshBuilder().star(mirrored, 5, 1.0f, 0.3f, 0.1f, glm::vec4(1.0f)), -1.0f},
    };
    for (const Case& c : cases) {
        const MeshData& m = c.mesh.data();
        // An empty mesh has no edges and would pass the closure check.
        ASSERT_FALSE(m.empty()) << c.name;
        EXPECT_TRUE(closedAndConsistent(m)) << c.name;
        const float v = signedVolume(m);
        EXPECT_GT(v, 0.0f) << c.name;
        if (c.volume > 0.0f) {
            EXPECT_NEAR(v, c.volume, c.volume * 1e-3f) << c.name;
        }
    }
}

}  // namespace
}  // namespace rb
