/*
 * Groups vertices into connected parts with a union-find over welded corners. Triangles merge the
 * sets of their corners, then a pass in vertex order numbers the sets, so vertex 0 is in component
 * 0 and the ids have no gaps.
 */
#include "platform/mesh/MeshComponents.h"

#include <algorithm>
#include <limits>

namespace rb::mesh {

namespace {

std::uint32_t findRoot(std::vector<std::uint32_t>& parent, std::uint32_t x) {
    while (parent[x] != x) {
        // Pointing each visited node at its grandparent shortens the path for later lookups.
        parent[x] = parent[parent[x]];
        x = parent[x];
    }
    return x;
}

}  // namespace

Components findComponents(const MeshData& mesh, std::span<const std::uint32_t> canonical) {
    const std::size_t count = mesh.positions.size();
    auto corner = [&](std::uint32_t v) { return canonical.empty() ? v : canonical[v]; };
    std::vector<std::uint32_t> parent(count);
    for (std::size_t i = 0; i < count; ++i) parent[i] = static_cast<std::uint32_t>(i);
    auto unite = [&](std::uint32_t a, std::uint32_t b) {
        a = findRoot(parent, a);
        b = findRoot(parent, b);
        // The lower root wins, so a parent never exceeds its child and no cycle can form.
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    };
    const auto& idx = mesh.indices;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        unite(corner(idx[t]), corner(idx[t + 1]));
        unite(corner(idx[t]), corner(idx[t + 2]));
    }

    Components out;
    out.ofVertex.resize(count);
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> idOfRoot(count, kNone);
    std::uint32_t components = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t root = findRoot(parent, corner(static_cast<std::uint32_t>(i)));
        if (idOfRoot[root] == kNone) idOfRoot[root] = components++;
        out.ofVertex[i] = idOfRoot[root];
    }
    out.firstVertex.assign(components, kNone);
    // Takes the triangle's own vertex, not its welded corner, since the canonical vertex itself
    // may be unused.
    for (const std::uint32_t v : idx) {
        std::uint32_t& first = out.firstVertex[out.ofVertex[v]];
        first = std::min(first, v);
    }

    return out;
}

}  // namespace rb::mesh
