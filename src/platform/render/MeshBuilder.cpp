/*
 * Appends primitives to one growing mesh: each shape computes corner positions in its own space,
 * passes them through `vertex`, which places and colours them, and joins the returned indices with
 * `triangle`. A shape tests its transform for mirroring once and hands the answer to each
 * `triangle` call, so the winding rule is written for the unmirrored case and corrected in one
 * place. Shapes add to `mesh_` and return the builder, so calls can be chained and earlier indices
 * stay valid. Faces do not share vertices with their neighbours.
 */
#include "platform/render/MeshBuilder.h"

#include <array>
#include <cassert>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace rb {
namespace {
// The sign of the upper 3x3 determinant tells whether the transform reverses handedness: scaling
// by (-1, 1, 1) gives -1, by (-1, -1, 1) gives +1, a half turn. The translation plays no part.
bool isMirror(const glm::mat4& t) {
    return glm::determinant(glm::mat3(t)) < 0.0f;
}
}  // namespace

std::uint32_t MeshBuilder::vertex(const glm::mat4& transform, glm::vec3 position, glm::vec4 color) {
    // The w component is dropped without a division, so the transform has to be affine.
    mesh_.positions.push_back(glm::vec3(transform * glm::vec4(position, 1.0f)));
    mesh_.colors.push_back(color);
    // Positions and colours grow by one together, so this index is right for both arrays.
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, bool mirrored) {
    // A reflection turns cross(b - a, c - a) inward; swapping the last two corners turns it back
    // out.
    mesh_.indices.insert(mesh_.indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
}

MeshBuilder& MeshBuilder::box(const glm::mat4& transform, glm::vec3 h, glm::vec4 color) {
    const bool m = isMirror(transform);
    // Each face: its outward axis and two in-plane axes u, v with cross(u, v) = outward.
    struct Face {
        glm::vec3 n, u, v;
    };
    static const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    }};
    for (const Face& f : faces) {
        // The half extents must be positive: a single negative one would reverse the winding
        // against the outward axis.
        const glm::vec3 c = f.n * h;
        const glm::vec3 u = f.u * h;
        const glm::vec3 v = f.v * h;
        const std::uint32_t a = vertex(transform, c - u - v, color);
        const std::uint32_t b = vertex(transform, c + u - v, color);
        const std::uint32_t d = vertex(transform, c + u + v, color);
        const std::uint32_t e = vertex(transform, c - u + v, color);
        // Both halves of the quad turn from u toward v, so each has its cross product along
        // cross(u, v). A box comes to 24 vertices and 12 triangles.
        triangle(a, b, d, m);
        triangle(a, d, e, m);
    }
    return *this;
}

MeshBuilder& MeshBuilder::prism(const glm::mat4& transform, int sides, float radius, float topRadius,
                                float height, glm::vec4 color) {
    assert(sides >= 3 && "a prism needs at least three sides");
    const bool m = isMirror(transform);
    // The ring walks from +X toward -Z; with that order the triangles below wind outward.
    auto ring = [&](int i, float r, float y) {
        // The minus sign sets the walking direction. With four sides of radius 1, corner 0 is (1,
        // 0, 0) and corner 1 is (0, 0, -1); the side triangle then has its cross product along (1,
        // 0, -1), away from the axis. A positive angle would turn the sides and caps inward.
        const float a = -glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        return glm::vec3(std::cos(a) * r, y, std::sin(a) * r);
    };
    for (int i = 0; i < sides; ++i) {
        // Wrapping to corner 0, rather than computing an angle of a full turn, makes the last side
        // end on exactly the coordinates where the first began, so no crack is left.
        const int j = (i + 1) % sides;
        const glm::vec3 b0 = ring(i, radius, 0.0f);
        const glm::vec3 b1 = ring(j, radius, 0.0f);
        const glm::vec3 t0 = ring(i, topRadius, height);
        const glm::vec3 t1 = ring(j, topRadius, height);
        // Side quad (or triangle for a cone).
        const std::uint32_t a = vertex(transform, b0, color);
        const std::uint32_t b = vertex(transform, b1, color);
        const std::uint32_t c = vertex(transform, t1, color);
        triangle(a, b, c, m);
        // At topRadius 0, t0 and t1 are both the apex, so the second side triangle and the top cap
        // would have no area. A six-sided prism therefore has 24 triangles, a six-sided cone 12.
        if (topRadius > 0.0f) {
            const std::uint32_t d = vertex(transform, t0, color);
            triangle(a, c, d, m);
            // Top cap fan.
            const std::uint32_t top = vertex(transform, {0.0f, height, 0.0f}, color);
            const std::uint32_t tc = vertex(transform, t1, color);
            const std::uint32_t td = vertex(transform, t0, color);
            triangle(top, td, tc, m);
        }
        // Bottom cap fan.
        const std::uint32_t bottom = vertex(transform, {0.0f, 0.0f, 0.0f}, color);
        const std::uint32_t ba = vertex(transform, b0, color);
        const std::uint32_t bb = vertex(transform, b1, color);
        triangle(bottom, bb, ba, m);
    }
    return *this;
}

MeshBuilder& MeshBuilder::icosphere(const glm::mat4& transform, float radius, int subdivisions,
                                    glm::vec4 color) {
    const bool m = isMirror(transform);
    // The golden ratio: the corners (±1, ±p, 0) and their cyclic permutations are the twelve
    // corners of a regular icosahedron.
    const float p = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> v{{-1, p, 0},  {1, p, 0},  {-1, -p, 0}, {1, -p, 0}, {0, -1, p},  {0, 1, p},
                             {0, -1, -p}, {0, 1, -p}, {p, 0, -1},  {p, 0, 1},  {-p, 0, -1}, {-p, 0, 1}};
    std::vector<std::array<std::size_t, 3>> tris{{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                 {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                 {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                 {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // On the unit sphere from here on; the radius is applied only when the triangles are written.
    for (glm::vec3& q : v) q = glm::normalize(q);
    // Each round replaces a triangle by four, giving 20 * 4^s triangles: 20, 80, 320 for s = 0, 1,
    // 2.
    for (int s = 0; s < subdivisions; ++s) {
        std::vector<std::array<std::size_t, 3>> finer;
        for (const auto& t : tris) {
            std::array<std::size_t, 3> mid{};
            for (std::size_t e = 0; e < 3; ++e) {
                // Each edge is split once by either triangle that shares it. The two midpoints are
                // separate vertices but have equal coordinates, since the sum does not depend on
                // the order of its terms, so the surface stays closed.
                v.push_back(glm::normalize(v[t[e]] + v[t[(e + 1) % 3]]));
                mid[e] = v.size() - 1;
            }
            // mid[e] lies between corners e and e + 1, so corner 0 touches mid[0] and mid[2]. All
            // four children keep the parent's winding.
            finer.push_back({t[0], mid[0], mid[2]});
            finer.push_back({t[1], mid[1], mid[0]});
            finer.push_back({t[2], mid[2], mid[1]});
            finer.push_back({mid[0], mid[1], mid[2]});
        }
        tris.swap(finer);
    }
    for (const auto& t : tris) {
        glm::vec3 a = v[t[0]] * radius;
        glm::vec3 b = v[t[1]] * radius;
        glm::vec3 c = v[t[2]] * radius;
        // The classic table winds the other way for our formula: flip when it points inward.
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) std::swap(b, c);
        // The three calls may run in any order. That changes only where the vertices are stored,
        // because each returned index names its own corner.
        triangle(vertex(transform, a, color), vertex(transform, b, color), vertex(transform, c, color), m);
    }
    return *this;
}

MeshBuilder& MeshBuilder::star(const glm::mat4& transform, int points, float outerRadius, float innerRadius,
                               float thickness, glm::vec4 color) {
    assert(points >= 3 && "a star needs at least three points");
    const bool m = isMirror(transform);
    // Outer and inner corners alternate, even ones outside. The count is even, so the step from
    // the last corner back to corner 0 also goes from inner to outer.
    const int n = points * 2;
    const float hz = thickness * 0.5f;
    auto rim = [&](int i, float z) {
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        return glm::vec3(std::cos(a) * r, std::sin(a) * r, z);
    };
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Front (-Z, outward -Z) and back (+Z) faces as fans from the centre; the angle grows from +X
        // toward +Y, so (centre, i, j) has cross along +Z.
        triangle(vertex(transform, {0, 0, hz}, color), vertex(transform, rim(i, hz), color),
                 vertex(transform, rim(j, hz), color), m);
        // Corners i and j trade places against the other face, which turns the cross product to
        // -Z.
        triangle(vertex(transform, {0, 0, -hz}, color), vertex(transform, rim(j, -hz), color),
                 vertex(transform, rim(i, -hz), color), m);
        // Rim quad.
        const std::uint32_t a = vertex(transform, rim(i, -hz), color);
        const std::uint32_t b = vertex(transform, rim(j, -hz), color);
        const std::uint32_t c = vertex(transform, rim(j, hz), color);
        const std::uint32_t d = vertex(transform, rim(i, hz), color);
        // The quad runs along the rim first and then toward +Z: near angle 0 that is roughly +Y
        // cross +Z = +X, away from the centre. Each step adds four triangles, so a five-pointed
        // star has 40.
        triangle(a, b, c, m);
        triangle(a, c, d, m);
    }
    return *this;
}

}  // namespace rb
