/*
 * Checks that a triangle mesh is a surface whose edges join at most two triangles, wound against
 * each other, and finds which closed shells lie inside others. checkSurface() looks at the edges
 * between welded corners; if that fails it drops faces that solids share, then undoes the welding
 * where solids merely touch, and checks the edges again after each step. findEnclosingShells()
 * casts a ray from each inward-wound shell to find the smallest shell around it. firstHit() uses
 * the same ray test to find the nearest triangle of one component.
 */
#include "platform/slicer/TargetTopology.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <glm/glm.hpp>

namespace rb {

namespace {

// Stands for "no component" in findEnclosingShells() and "no triangle" in firstHit().
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// One triangle's use of an edge. Both directions give the same key, so sorting brings the uses of
// an edge together: running 7 to 3 gives lower corner 3, higher corner 7 and forward 0, while 3 to
// 7 gives the same key and forward 1.
struct EdgeUse {
    std::uint64_t key = 0;  // lower corner in the high half
    std::uint8_t forward = 0;
    bool operator<(const EdgeUse& o) const { return key < o.key || (key == o.key && forward < o.forward); }
};

// The numbers are welded corners, which can differ from the vertex numbers that the triangles
// themselves list.
std::string edgeName(std::uint64_t key) {
    return "the edge between vertices " + std::to_string(key >> 32) + " and " +
           std::to_string(key & 0xffffffffu);
}

// Checks the edges of the listed triangles; fills `out.borderCorners` or `out.error`.
void checkEdges(std::span<const std::uint32_t> indices, const std::uint32_t* canonical, SurfaceCheck& out) {
    // Without a canonical table each vertex is a corner of its own.
    auto corner = [&](std::uint32_t v) { return canonical == nullptr ? v : canonical[v]; };
    std::vector<EdgeUse> uses;
    uses.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::array<std::uint32_t, 3> c = {corner(indices[t]), corner(indices[t + 1]),
                                                corner(indices[t + 2])};
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;  // degenerate: no edges of its own
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t a = c[k], b = c[(k + 1) % 3];
            const std::uint64_t lo = std::min(a, b), hi = std::max(a, b);
            uses.push_back(EdgeUse{(lo << 32) | hi, static_cast<std::uint8_t>(a < b ? 1 : 0)});
        }
    }
    std::sort(uses.begin(), uses.end());
    out.borderCorners.clear();
    for (std::size_t i = 0; i < uses.size();) {
        std::size_t j = i + 1;
        while (j < uses.size() && uses[j].key == uses[i].key) ++j;
        const std::size_t n = j - i;
        // Two neighbours wound alike run along their common edge in opposite directions, one as 3
        // to 7 and the other as 7 to 3, so their forward flags differ. Equal flags mean that one
        // of them is turned over.
        if (n > 2 || (n == 2 && uses[i].forward == uses[i + 1].forward)) {
            // The message names the first bad edge only, but the corners of every bad edge are
            // gathered, since unweldTouching() needs them all.
            if (out.error.empty()) {
                out.error = n > 2 ? "mesh is not a manifold surface: " + edgeName(uses[i].key) + " joins " +
                                        std::to_string(n) + " triangles"
                                  : "mesh is not consistently wound: the two triangles on " +
                                        edgeName(uses[i].key) +
                                        " run along it the same way (one is turned over)";
            }
            out.badCorners.push_back(static_cast<std::uint32_t>(uses[i].key >> 32));
            out.badCorners.push_back(static_cast<std::uint32_t>(uses[i].key & 0xffffffffu));
        }
        // One entry per border edge, so a corner can appear more than once. checkSurface() relies
        // on this when it compares the sizes of two lists to see whether a surface was opened.
        if (n == 1) out.borderCorners.push_back(static_cast<std::uint32_t>(uses[i].key >> 32));
        i = j;
    }
}

// A triangle named by its corners regardless of which one it starts at or how it is wound, so that
// faces lying on each other sort next to each other.
struct FaceKey {
    std::array<std::uint32_t, 3> sorted{};
    std::uint32_t triangle = 0;
    std::uint8_t even = 0;  // winding relative to the sorted order
    bool operator<(const FaceKey& o) const {
        return sorted < o.sorted || (sorted == o.sorted && triangle < o.triangle);
    }
};

// Triangles on the same three corners wound against each other, dropped in pairs.
MeshArray<std::uint32_t> withoutSharedFaces(std::span<const std::uint32_t> indices,
                                            const std::uint32_t* canonical, bool& dropped) {
    auto corner = [&](std::uint32_t v) { return canonical == nullptr ? v : canonical[v]; };
    std::vector<FaceKey> faces;
    faces.reserve(indices.size() / 3);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        std::array<std::uint32_t, 3> c = {corner(indices[t]), corner(indices[t + 1]), corner(indices[t + 2])};
        // Turn so the lowest corner leads; then (x, y) ascending is one winding, descending the other.
        while (c[0] > c[1] || c[0] > c[2]) std::rotate(c.begin(), c.begin() + 1, c.end());
        FaceKey f;
        // Turning the corners keeps the winding: (5, 2, 9) becomes (2, 9, 5), which descends, so
        // even is 0 and the sorted corners are (2, 5, 9). The same face wound the other way, (9,
        // 2, 5), becomes (2, 5, 9) with even 1.
        f.even = c[1] < c[2] ? 1 : 0;
        if (!f.even) std::swap(c[1], c[2]);
        f.sorted = c;
        f.triangle = static_cast<std::uint32_t>(t / 3);
        faces.push_back(f);
    }
    std::sort(faces.begin(), faces.end());
    std::vector<std::uint8_t> drop(indices.size() / 3, 0);
    dropped = false;
    for (std::size_t i = 0; i < faces.size();) {
        std::size_t j = i + 1;
        while (j < faces.size() && faces[j].sorted == faces[i].sorted) ++j;
        // Pair each triangle of one winding with one of the other.
        std::size_t e = i, o = i;
        // Each cursor skips the triangles of the other winding, and the loop ends when either
        // winding runs out. Of two triangles wound one way and one the other, one pair goes and
        // one triangle stays.
        while (true) {
            while (e < j && !faces[e].even) ++e;
            while (o < j && faces[o].even) ++o;
            if (e >= j || o >= j) break;
            drop[faces[e++].triangle] = drop[faces[o++].triangle] = 1;
            dropped = true;
        }
        i = j;
    }
    MeshArray<std::uint32_t> kept;
    // The caller must go by `dropped` and not by the size of the result, which is also empty when
    // every triangle was paired off.
    if (!dropped) return kept;
    kept.reserve(indices.size());
    for (std::size_t t = 0; t < drop.size(); ++t) {
        if (!drop[t]) {
            const auto first = indices.begin() + static_cast<std::ptrdiff_t>(3 * t);
            kept.insert(kept.end(), first, first + 3);
        }
    }
    return kept;
}

// Möller-Trumbore: distance along the ray, or a negative value for a miss.
double rayTriangle(glm::dvec3 o, glm::dvec3 d, glm::dvec3 a, glm::dvec3 b, glm::dvec3 c) {
    const glm::dvec3 e1 = b - a, e2 = c - a;
    const glm::dvec3 p = glm::cross(d, e2);
    const double det = glm::dot(e1, p);
    // The ray runs parallel to the triangle's plane, or the triangle has no area.
    if (det == 0.0) return -1.0;
    const glm::dvec3 s = o - a;
    const double u = glm::dot(s, p) / det;
    // u and v are the hit point's weights along e1 and e2. The bounds are inclusive, so a ray
    // exactly through a shared edge can hit both triangles.
    if (u < 0.0 || u > 1.0) return -1.0;
    const glm::dvec3 q = glm::cross(s, e1);
    const double v = glm::dot(d, q) / det;
    if (v < 0.0 || u + v > 1.0) return -1.0;
    // In units of the length of `d`. It is negative for a triangle behind the origin, so callers
    // accept only values above 0.
    return glm::dot(e2, q) / det;
}

// Like EdgeUse, but it remembers its triangle, which is needed to join triangles into solids.
struct Use {
    std::uint64_t key;      // the edge's corners, lower one in the high half
    std::uint32_t forward;  // 1 when the triangle runs from the lower corner to the higher
    std::uint32_t triangle;
};

// Around an edge that more than two triangles share (solids touching along it), each triangle running
// one way belongs with the first triangle running the other way that one meets turning from it into its
// solid (against its normal).
template <typename Unite>
void pairAroundEdge(const MeshData& mesh, std::span<const std::uint32_t> indices,
                    std::span<const std::uint32_t> canonical, std::span<const Use> around, Unite unite) {
    const auto lo = static_cast<std::uint32_t>(around[0].key >> 32);
    const auto hi = static_cast<std::uint32_t>(around[0].key & 0xffffffffu);
    auto corner = [&](std::uint32_t v) { return canonical.empty() ? v : canonical[v]; };
    const glm::dvec3 a{mesh.positions[lo]}, b{mesh.positions[hi]};
    const glm::dvec3 axis = glm::normalize(b - a);
    // The helper must not be nearly parallel to the edge, or the cross product would be close to
    // zero. p and q then span the plane across the edge, and angles grow from p toward q.
    const glm::dvec3 helper = std::abs(axis.x) < 0.9 ? glm::dvec3{1, 0, 0} : glm::dvec3{0, 1, 0};
    const glm::dvec3 p = glm::normalize(glm::cross(axis, helper)), q = glm::cross(axis, p);
    const double kTwoPi = 6.283185307179586;
    struct Side {
        double angle;  // of the triangle's half-plane around the axis, in [0, 2pi)
        int turn;      // +1: its solid lies toward growing angles
        std::uint32_t forward;
        std::uint32_t triangle;
    };
    std::vector<Side> sides;
    for (const Use& u : around) {
        std::uint32_t third = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t c = corner(indices[3 * u.triangle + k]);
            // Corners are compared as welded, while the vertex kept is the triangle's own, whose
            // position is read next.
            if (c != lo && c != hi) third = indices[3 * u.triangle + k];
        }
        const glm::dvec3 r = glm::dvec3{mesh.positions[third]} - a;
        double angle = std::atan2(glm::dot(r, q), glm::dot(r, p));
        if (angle < 0.0) angle += kTwoPi;
        // Outward normal of the triangle as wound; its solid lies against it.
        const glm::dvec3 n = u.forward ? glm::cross(axis, r) : glm::cross(r, axis);
        // The direction in which a point at this angle moves as the angle grows. If the normal
        // points against it, the solid lies on the side of growing angles.
        const glm::dvec3 growing = -std::sin(angle) * p + std::cos(angle) * q;
        sides.push_back(Side{angle, glm::dot(n, growing) < 0.0 ? 1 : -1, u.forward, u.triangle});
    }
    for (const Side& s : sides) {
        if (!s.forward) continue;
        // Above the largest possible gap of one full turn, so that even a triangle at the same
        // angle can still be matched.
        double best = kTwoPi + 1.0;
        const Side* match = nullptr;
        for (const Side& o : sides) {
            if (o.forward) continue;
            // Two cubes touching along an edge fill, say, 0 to 90 and 180 to 270 degrees, with the
            // forward triangles at 90 and 270 and their solids toward smaller angles. From 90 the
            // gap to 0 is 90, and to 180 it is -90, which wraps to 270, so 90 pairs with 0. In the
            // same way 270 pairs with 180, and the cubes stay apart.
            double gap = s.turn > 0 ? o.angle - s.angle : s.angle - o.angle;
            if (gap <= 0.0) gap += kTwoPi;
            if (gap < best) {
                best = gap;
                match = &o;
            }
        }
        if (match != nullptr) unite(s.triangle, match->triangle);
    }
}

// Solids that touch along an edge or at a corner (welded by position) are taken apart there: triangles
// joined by an edge that exactly two triangles share, wound against each other, belong to one solid, and
// the corners of bad edges are welded again only within a solid.
std::vector<std::uint32_t> unweldTouching(const MeshData& mesh, std::span<const std::uint32_t> indices,
                                          std::span<const std::uint32_t> canonical,
                                          std::span<const std::uint32_t> badCorners) {
    const std::size_t count = mesh.positions.size();
    auto corner = [&](std::uint32_t v) { return canonical.empty() ? v : canonical[v]; };
    std::vector<Use> uses;
    const std::size_t triangles = indices.size() / 3;
    for (std::size_t t = 0; t < triangles; ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t a = corner(indices[3 * t + k]), b = corner(indices[3 * t + (k + 1) % 3]);
            if (a == b) continue;
            const std::uint64_t lo = std::min(a, b), hi = std::max(a, b);
            uses.push_back(Use{(lo << 32) | hi, a < b ? 1u : 0u, static_cast<std::uint32_t>(t)});
        }
    }
    std::sort(uses.begin(), uses.end(), [](const Use& x, const Use& y) { return x.key < y.key; });
    // Union-find over triangles. The higher root is always hung under the lower one, so a solid is
    // named by its lowest triangle whatever the order of the joins.
    std::vector<std::uint32_t> parent(triangles);
    for (std::size_t t = 0; t < triangles; ++t) parent[t] = static_cast<std::uint32_t>(t);
    auto find = [&](std::uint32_t x) {
        while (parent[x] != x) x = parent[x] = parent[parent[x]];
        return x;
    };
    for (std::size_t i = 0; i < uses.size();) {
        std::size_t j = i + 1;
        while (j < uses.size() && uses[j].key == uses[i].key) ++j;
        auto unite = [&](std::uint32_t x, std::uint32_t y) {
            const std::uint32_t a = find(x), b = find(y);
            if (a != b) parent[std::max(a, b)] = std::min(a, b);
        };
        // A border edge joins nothing, and neither do two triangles that run along their edge the
        // same way.
        if (j - i == 2 && uses[i].forward != uses[i + 1].forward) {
            unite(uses[i].triangle, uses[i + 1].triangle);
        } else if (j - i > 2) {
            pairAroundEdge(mesh, indices, canonical, std::span<const Use>{uses}.subspan(i, j - i), unite);
        }
        i = j;
    }
    std::vector<std::uint8_t> bad(count, 0);
    for (const std::uint32_t c : badCorners) bad[c] = 1;
    // Kept per vertex and not per corner, because vertices welded to one corner may belong to
    // different solids. The first triangle in index order that uses a vertex decides.
    std::vector<std::uint32_t> solid(count, std::numeric_limits<std::uint32_t>::max());
    for (std::size_t t = 0; t < triangles; ++t) {
        for (std::size_t k = 0; k < 3; ++k) {
            std::uint32_t& s = solid[indices[3 * t + k]];
            if (s == std::numeric_limits<std::uint32_t>::max()) s = find(static_cast<std::uint32_t>(t));
        }
    }
    std::vector<std::uint32_t> out(count);
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byCorner;  // ((corner, solid), vertex)
    for (std::uint32_t v = 0; v < count; ++v) {
        out[v] = corner(v);
        if (bad[corner(v)]) byCorner.push_back({(std::uint64_t{corner(v)} << 32) | solid[v], v});
    }
    std::sort(byCorner.begin(), byCorner.end());
    std::uint32_t lead = 0;
    for (std::size_t i = 0; i < byCorner.size(); ++i) {
        // The lowest vertex of each (corner, solid) group leads it. If vertices 4, 9, 12 and 15
        // were all welded to 4, with 4 and 12 in one solid and 9 and 15 in another, then 12 maps
        // to 4, 15 maps to 9, and the two solids no longer share a corner.
        if (i == 0 || byCorner[i].first != byCorner[i - 1].first) lead = byCorner[i].second;
        out[byCorner[i].second] = lead;
    }
    return out;
}

}  // namespace

// An empty `error` means that the surface passed. `indices` is filled only when shared faces were
// dropped and `canonical` only when the welding was changed; when left empty, the input's own
// still hold.
SurfaceCheck checkSurface(const MeshData& mesh, std::span<const std::uint32_t> canonical) {
    SurfaceCheck out;
    const std::uint32_t* c = canonical.empty() ? nullptr : canonical.data();
    checkEdges(mesh.indices, c, out);
    if (out.error.empty()) return out;
    // First weld solids that share a face, then take apart those that only touch.
    bool dropped = false;
    MeshArray<std::uint32_t> kept = withoutSharedFaces(mesh.indices, c, dropped);
    // This may be a view into `kept`, so `kept` is moved out only after the last check that reads
    // it.
    std::span<const std::uint32_t> indices = dropped ? std::span<const std::uint32_t>{kept} : mesh.indices;
    SurfaceCheck welded;
    if (dropped) {
        checkEdges(indices, c, welded);
        if (welded.error.empty()) {
            welded.indices = std::move(kept);
            return welded;
        }
    } else {
        // No triangle was dropped, so the first check's findings still stand and need not be
        // worked out again.
        welded = out;
    }
    SurfaceCheck apart;
    apart.canonical = unweldTouching(mesh, indices, canonical, welded.badCorners);
    checkEdges(indices, apart.canonical.data(), apart);
    // Taking solids apart must not open them (a solid repeated whole would fall apart into faces).
    if (!apart.error.empty() || apart.borderCorners.size() > welded.borderCorners.size()) {
        // The error reported is the one found on the mesh as it was given, not one left over from
        // the attempts to take it apart.
        out.error += dropped ? " (also after welding the faces that solids share)" : "";
        out.badCorners.clear();
        return out;
    }
    if (dropped) apart.indices = std::move(kept);
    return apart;
}

// Gives, for each component, the component that encloses it, or kNone. Only closed components of
// negative volume, those wound inward like the wall of a cavity, are looked up, and only closed
// ones of positive volume can enclose them.
std::vector<std::uint32_t> findEnclosingShells(const MeshData& mesh, const mesh::Components& components,
                                               std::span<const std::uint8_t> open) {
    const std::size_t count = components.count();
    std::vector<std::uint32_t> enclosing(count, kNone);
    std::vector<double> volume(count, 0.0);
    std::vector<glm::dvec3> lo(count, glm::dvec3{std::numeric_limits<double>::infinity()});
    std::vector<glm::dvec3> hi(count, glm::dvec3{-std::numeric_limits<double>::infinity()});
    const auto& idx = mesh.indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const std::uint32_t c = components.ofVertex[idx[t]];
        // About the component's first vertex, for precision far from the origin.
        const glm::dvec3 o{mesh.positions[components.firstVertex[c]]};
        const glm::dvec3 a = glm::dvec3{mesh.positions[idx[t]]} - o;
        const glm::dvec3 b = glm::dvec3{mesh.positions[idx[t + 1]]} - o;
        const glm::dvec3 d = glm::dvec3{mesh.positions[idx[t + 2]]} - o;
        // Adds up six times the signed volume; the factor is left in because only signs and
        // comparisons matter. A face with corners at 1 on the x, y and z axes, seen from the
        // origin, adds 1 for a tetrahedron of volume 1/6.
        volume[c] += glm::dot(a, glm::cross(b, d));
        for (const glm::dvec3 p : {a, b, d}) {
            lo[c] = glm::min(lo[c], p + o);
            hi[c] = glm::max(hi[c], p + o);
        }
    }
    // A direction unlikely to graze edges or vertices exactly.
    const glm::dvec3 ray = glm::normalize(glm::dvec3{1.0, 0.001237, 0.000731});
    std::vector<std::uint8_t> parity(count, 0);
    for (std::uint32_t cavity = 0; cavity < count; ++cavity) {
        if (open[cavity] || !(volume[cavity] < 0.0)) continue;
        // One vertex speaks for the whole shell, which takes for granted that shells do not cross
        // each other.
        const glm::dvec3 probe{mesh.positions[components.firstVertex[cavity]]};
        std::fill(parity.begin(), parity.end(), 0);
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const std::uint32_t c = components.ofVertex[idx[t]];
            if (c == cavity || open[c] || !(volume[c] > 0.0)) continue;
            // A shell can only enclose the cavity if its box contains the cavity's box, which
            // spares most ray tests.
            if (glm::any(glm::lessThan(lo[cavity], lo[c])) || glm::any(glm::greaterThan(hi[cavity], hi[c])))
                continue;
            const double d =
                rayTriangle(probe, ray, glm::dvec3{mesh.positions[idx[t]]},
                            glm::dvec3{mesh.positions[idx[t + 1]]}, glm::dvec3{mesh.positions[idx[t + 2]]});
            // An odd number of crossings ahead of the probe means that it lies inside: one
            // crossing leaves 1, a second turns it back to 0.
            if (d > 0.0) parity[c] ^= 1;
        }
        double best = std::numeric_limits<double>::infinity();
        for (std::uint32_t c = 0; c < count; ++c) {
            // With nested solids several shells can contain the probe. The smallest is the
            // innermost: between shells of 600 and 60 around the same cavity, the one of 60 is
            // taken.
            if (parity[c] && volume[c] < best) {
                best = volume[c];
                enclosing[cavity] = c;
            }
        }
    }
    return enclosing;
}

// Gives the number of the triangle hit (its first index divided by 3), or kNone when the ray
// misses the component. Triangles behind the origin or at distance exactly 0 do not count, and of
// two equally near the earlier one is kept.
std::uint32_t firstHit(const MeshData& mesh, const mesh::Components& components, std::uint32_t component,
                       glm::dvec3 origin, glm::dvec3 direction) {
    const auto& idx = mesh.indices;
    double best = std::numeric_limits<double>::infinity();
    std::uint32_t hit = kNone;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (components.ofVertex[idx[t]] != component) continue;
        const double d =
            rayTriangle(origin, direction, glm::dvec3{mesh.positions[idx[t]]},
                        glm::dvec3{mesh.positions[idx[t + 1]]}, glm::dvec3{mesh.positions[idx[t + 2]]});
        if (d > 0.0 && d < best) {
            best = d;
            hit = static_cast<std::uint32_t>(t / 3);
        }
    }
    return hit;
}

}  // namespace rb
