/*
 * Builds indexed triangle meshes with a normal for each vertex. The builders add vertices first
 * and then faces, and addTriangle picks the winding from a direction pointing out of the solid, so
 * corners may be listed either way round. Curved shapes share vertices between triangles for
 * smooth shading, while flat faces get their own, since a vertex holds a single normal. Faces that
 * meet at an edge still compute equal positions there, so welding by position can close the mesh.
 */
#include "platform/mesh/MeshPrimitives.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace rb::mesh {

namespace {

// Appends triangle (a, b, c), swapped if needed so that it faces `outward`.
void addTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
    // Swapping two corners reverses the cross product. Only the sign of the dot product counts, so
    // outward need not have unit length; a triangle without area is added as given.
    const glm::vec3 pa = mesh.positions[a];
    const glm::vec3 n = glm::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

std::uint32_t addVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

// A flat quad with its own four corners (given in order around it).
void addFlatQuad(MeshData& mesh, const std::array<glm::vec3, 4>& corners, glm::vec3 normal) {
    std::array<std::uint32_t, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) v[i] = addVertex(mesh, corners[i], normal);
    addTriangle(mesh, v[0], v[1], v[2], normal);
    addTriangle(mesh, v[0], v[2], v[3], normal);
}

}  // namespace

// Starts from the 20 faces of an icosahedron and splits each triangle into four per level, so two
// subdivisions give 20 * 16 = 320 triangles. The limit of 10 already means about 21 million.
MeshData icosphere(int subdivisions, float radius) {
    assert(subdivisions >= 0 && subdivisions <= 10 && "icosphere: subdivisions out of range");
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> dirs = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::uint32_t> faces = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                        4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                        6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (glm::vec3& d : dirs) d = glm::normalize(d);
    for (int level = 0; level < subdivisions; ++level) {
        // Triangles on either side of an edge list it in opposite directions; the sorted key gives
        // both the same midpoint, so no duplicate vertex appears. The map lasts one level because
        // the next has new edges.
        std::unordered_map<std::uint64_t, std::uint32_t> midpoints;
        midpoints.reserve(faces.size());
        auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
            const std::uint64_t key = (std::uint64_t{std::min(a, b)} << 32) | std::max(a, b);
            // dirs.size() is read before the push below, so it is the index the new vertex will
            // get.
            const auto [it, inserted] = midpoints.try_emplace(key, static_cast<std::uint32_t>(dirs.size()));
            if (inserted) dirs.push_back(glm::normalize(dirs[a] + dirs[b]));
            return it->second;
        };
        std::vector<std::uint32_t> next;
        next.reserve(faces.size() * 4);
        for (std::size_t f = 0; f < faces.size(); f += 3) {
            const std::uint32_t a = faces[f], b = faces[f + 1], c = faces[f + 2];
            const std::uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        faces.swap(next);
    }
    MeshData mesh;
    mesh.positions.reserve(dirs.size());
    mesh.normals.assign(dirs.begin(), dirs.end());
    for (const glm::vec3& d : dirs) mesh.positions.push_back(d * radius);
    mesh.indices.reserve(faces.size());
    for (std::size_t f = 0; f < faces.size(); f += 3) {
        // The sphere is centred on the origin, so the sum of the corner directions points out of
        // the face.
        const glm::vec3 outward = dirs[faces[f]] + dirs[faces[f + 1]] + dirs[faces[f + 2]];
        addTriangle(mesh, faces[f], faces[f + 1], faces[f + 2], outward);
    }
    return mesh;
}

MeshData torus(float majorRadius, float minorRadius, int ringSegments, int tubeSegments) {
    // The ring lies in the XZ plane around the Y axis; a tube radius as large as the ring's would
    // make the surface meet itself there.
    assert(ringSegments >= 3 && tubeSegments >= 3 && minorRadius < majorRadius && "torus: bad proportions");
    MeshData mesh;
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < ringSegments; ++i) {
        const float u = twoPi * static_cast<float>(i) / static_cast<float>(ringSegments);
        for (int j = 0; j < tubeSegments; ++j) {
            const float v = twoPi * static_cast<float>(j) / static_cast<float>(tubeSegments);
            const glm::vec3 normal{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
            const glm::vec3 centre{majorRadius * std::cos(u), 0.0f, majorRadius * std::sin(u)};
            addVertex(mesh, centre + minorRadius * normal, normal);
        }
    }
    // The remainders join the last ring and tube steps to the first: with 24 ring segments at(24,
    // j) equals at(0, j), so no seam vertices are doubled.
    auto at = [&](int i, int j) {
        return static_cast<std::uint32_t>((i % ringSegments) * tubeSegments + (j % tubeSegments));
    };
    for (int i = 0; i < ringSegments; ++i) {
        for (int j = 0; j < tubeSegments; ++j) {
            const std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            // The normals of two opposite corners add up to a direction that suits both triangles
            // of the quad.
            const glm::vec3 outward = mesh.normals[a] + mesh.normals[c];
            addTriangle(mesh, a, b, c, outward);
            addTriangle(mesh, a, c, d, outward);
        }
    }
    return mesh;
}

MeshData uShape() {
    // Outline around the U, counter-clockwise seen from +Z.
    const std::array<glm::vec2, 8> outline = {
        glm::vec2{-1.5f, -1.5f}, {1.5f, -1.5f},  {1.5f, 1.5f},  {0.5f, 1.5f},
        glm::vec2{0.5f, -0.5f},  {-0.5f, -0.5f}, {-0.5f, 1.5f}, {-1.5f, 1.5f}};
    // The U face as three convex quads on outline corners only (no T-junctions).
    const std::array<std::array<std::size_t, 4>, 3> quads = {{{0, 1, 4, 5}, {1, 2, 3, 4}, {0, 5, 6, 7}}};
    MeshData mesh;
    for (const float z : {-0.5f, 0.5f}) {
        const glm::vec3 normal{0.0f, 0.0f, z > 0.0f ? 1.0f : -1.0f};
        std::array<std::uint32_t, 8> v{};
        for (std::size_t i = 0; i < outline.size(); ++i) v[i] = addVertex(mesh, {outline[i], z}, normal);
        for (const auto& q : quads) {
            addTriangle(mesh, v[q[0]], v[q[1]], v[q[2]], normal);
            addTriangle(mesh, v[q[0]], v[q[2]], v[q[3]], normal);
        }
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // For a counter-clockwise outline (dy, -dx) points outwards: the bottom edge runs along
        // (3, 0) and gives (0, -1). Listing the outline clockwise would turn the walls inside out.
        const glm::vec3 normal{glm::normalize(glm::vec2{b.y - a.y, a.x - b.x}), 0.0f};
        addFlatQuad(mesh, {glm::vec3{a, -0.5f}, glm::vec3{b, -0.5f}, glm::vec3{b, 0.5f}, glm::vec3{a, 0.5f}},
                    normal);
    }
    return mesh;
}

// Each cell gets four vertices of its own, so two segments make 6 * 4 = 24 quads, 96 vertices and
// 48 triangles. min must lie below max on each axis, or the normals point the wrong way.
void appendBox(MeshData& mesh, glm::vec3 min, glm::vec3 max, int segments, Facing facing) {
    assert(segments >= 1 && "appendBox: at least one segment per face");
    // A cavity changes only the normal; addTriangle derives the reversed winding from it.
    const float sign = facing == Facing::Outward ? 1.0f : -1.0f;
    const float n = static_cast<float>(segments);
    for (int axis = 0; axis < 3; ++axis) {
        // The two axes across the face, in cyclic order: axis 1 gives u = 2 and v = 0.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (const float side : {-1.0f, 1.0f}) {
            glm::vec3 normal{0.0f};
            normal[axis] = side * sign;
            for (int i = 0; i < segments; ++i) {
                for (int j = 0; j < segments; ++j) {
                    std::array<glm::vec3, 4> corners{};
                    const std::array<std::array<int, 2>, 4> steps = {
                        {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}};
                    for (std::size_t k = 0; k < 4; ++k) {
                        glm::vec3& p = corners[k];
                        p[axis] = side < 0.0f ? min[axis] : max[axis];
                        // Exact ends, so that neighbouring faces share their edge corners bit for bit.
                        const float fu = static_cast<float>(steps[k][0]) / n;
                        const float fv = static_cast<float>(steps[k][1]) / n;
                        p[u] = steps[k][0] == segments ? max[u] : min[u] + (max[u] - min[u]) * fu;
                        p[v] = steps[k][1] == segments ? max[v] : min[v] + (max[v] - min[v]) * fv;
                    }
                    addFlatQuad(mesh, corners, normal);
                }
            }
        }
    }
}

// Accepts either winding. The first loop requires a real turn at each corner, all in the same
// direction; the second adds the turns up.
bool isConvexOutline(std::span<const glm::vec2> outline) {
    const std::size_t n = outline.size();
    if (n < 3) return false;
    float turn = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (!(std::abs(cross) > 1e-9f)) return false;  // straight, doubled or not a number
        if (turn != 0.0f && (cross > 0.0f) != (turn > 0.0f)) return false;
        turn = cross;
    }
    // A star winds round twice with every turn the same way; a convex outline's edges turn once.
    float angle = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 e0 = outline[(i + 1) % n] - outline[i];
        const glm::vec2 e1 = outline[(i + 2) % n] - outline[(i + 1) % n];
        // atan2 of cross and dot product is the signed turn: a square adds 4 * 90 = 360 degrees, a
        // five-pointed star 5 * 144 = 720, which is refused.
        angle += std::atan2(e0.x * e1.y - e0.y * e1.x, glm::dot(e0, e1));
    }
    return std::abs(std::abs(angle) - 2.0f * std::numbers::pi_v<float>) < 1e-3f;
}

MeshData convexPrism(std::span<const glm::vec2> outline, int axis, float from, float to) {
    assert(axis >= 0 && axis <= 2 && isConvexOutline(outline) && from != to && "convexPrism: bad outline");
    // The outline's x and y go to the two remaining axes in ascending order: Y and Z for axis 0, X
    // and Z for axis 1, X and Y for axis 2.
    const int a0 = axis == 0 ? 1 : 0;
    const int a1 = axis == 2 ? 1 : 2;
    auto place = [&](glm::vec2 p, float h) {
        glm::vec3 v{0.0f};
        v[a0] = p.x;
        v[a1] = p.y;
        v[axis] = h;
        return v;
    };
    // The mean of the corners lies inside a convex outline, which the wall normals below rely on.
    glm::vec2 centre{0.0f};
    for (const glm::vec2& p : outline) centre += p;
    centre /= static_cast<float>(outline.size());
    MeshData mesh;
    for (const float h : {from, to}) {
        glm::vec3 normal{0.0f};
        // The higher end faces up the axis, so from and to may come in either order.
        normal[axis] = (h == std::max(from, to)) ? 1.0f : -1.0f;
        std::vector<std::uint32_t> cap;
        for (const glm::vec2& p : outline) cap.push_back(addVertex(mesh, place(p, h), normal));
        // A fan from the first corner fits the cap because the outline is convex; five corners
        // give three triangles.
        for (std::size_t i = 1; i + 1 < cap.size(); ++i)
            addTriangle(mesh, cap[0], cap[i], cap[i + 1], normal);
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        glm::vec2 out2 = glm::normalize(glm::vec2{b.y - a.y, a.x - b.x});
        // The perpendicular points outwards for a counter-clockwise outline only; testing it
        // against the centre makes clockwise ones work too.
        if (glm::dot(out2, a - centre) < 0.0f) out2 = -out2;
        glm::vec3 normal{0.0f};
        normal[a0] = out2.x;
        normal[a1] = out2.y;
        addFlatQuad(mesh, {place(a, from), place(b, from), place(b, to), place(a, to)}, normal);
    }
    return mesh;
}

// The cavity is a separate shell whose faces point into the hollow, so its signed volume is
// negative: outer 2 and inner 1 give 8 - 1 = 7.
MeshData hollowBox(float outer, float inner, int segments) {
    assert(inner < outer && "hollowBox: the cavity must fit inside");
    MeshData mesh;
    appendBox(mesh, glm::vec3{-outer / 2.0f}, glm::vec3{outer / 2.0f}, segments, Facing::Outward);
    appendBox(mesh, glm::vec3{-inner / 2.0f}, glm::vec3{inner / 2.0f}, segments, Facing::Inward);
    return mesh;
}

}  // namespace rb::mesh
