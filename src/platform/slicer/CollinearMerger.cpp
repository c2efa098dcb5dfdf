/*
 * Merging works on three linked structures that merge() sets up first: the cut line as next/prev
 * links, an alias forest telling which point each cut point has become, and per point a list of
 * side triangles. One pass over the points then tries each candidate; tryMerge tests the side
 * triangles before it changes anything, then updates all three structures together, so later
 * points see the line as already shortened. The cut's own arrays are compacted at the end. Point
 * indices stay stable throughout, since cutPoints is not shrunk.
 */
#include "platform/slicer/CollinearMerger.h"

#include <algorithm>
#include <cmath>

namespace rb {

// Follows the aliases to the point that stands for itself, pointing each visited entry at its
// grandparent on the way, so that long merge chains get shorter with use.
std::uint32_t CollinearMerger::resolve(std::uint32_t point) {
    while (alias_[point] != point) {
        alias_[point] = alias_[alias_[point]];
        point = alias_[point];
    }
    return point;
}

// A cut vertex yields the position of the point it has merged into so far, so tryMerge judges
// triangles as earlier merges left them.
glm::vec3 CollinearMerger::corner(const CutState& state, std::uint32_t vertex) {
    const std::uint32_t base = state.vertexCount();
    if (vertex < base) return state.mesh->positions[vertex];
    return state.cutPoints[resolve(state.edgeCuts[vertex - base].geometric)];
}

// `point` must be unmerged, since it is compared with resolved ids.
bool CollinearMerger::hasPoint(const CutState& state, const SplitTriangle& t, std::uint32_t point) {
    const std::uint32_t base = state.vertexCount();
    for (const std::uint32_t v : t.v) {
        if (v >= base && resolve(state.edgeCuts[v - base].geometric) == point) return true;
    }
    return false;
}

// Needs next_ and prev_ up to date; the degree test comes first because the links of other points
// may be kNoId or one of several.
std::uint32_t CollinearMerger::mergeTarget(std::uint32_t m, float tolerance) const {
    if (degree_[m] != kOneInOneOut) return kNoId;
    const std::uint32_t p = prev_[m], q = next_[m];
    if (p == q || p == m || q == m || next_[q] == p) return kNoId;  // keep loops of three
    const glm::dvec2 pp{flat_[p]}, mp{flat_[m]}, qp{flat_[q]};
    const glm::dvec2 pq = qp - pp, pm = mp - pp;
    const double tol = tolerance;
    const double toP = glm::length(pm), toQ = glm::length(mp - qp), length = glm::length(pq);
    const bool onNeighbour = std::min(toP, toQ) <= tol;
    // The cross product is the distance from the line times the length of pq, so no division is
    // needed. With p (0,0), q (10,0), m (4,0.001) and a tolerance of 0.01, it is 0.01 against a
    // limit of 0.1; the dot product 40 lies within 0 to 100, and m goes to p, 4 away rather than
    // 6.
    const bool between = length > 0.0 && std::abs(pq.x * pm.y - pq.y * pm.x) <= tol * length &&
                         glm::dot(pm, pq) >= 0.0 && glm::dot(pm, pq) <= length * length;
    if (!onNeighbour && !between) return kNoId;
    return toP <= toQ ? p : q;
}

bool CollinearMerger::mayMerge(std::uint32_t m, float tolerance) const {
    // mergeTarget's test without square roots, a little generous: what it turns down, that does too.
    if (degree_[m] != kOneInOneOut) return false;
    // The factor 1.001 absorbs rounding, so squaring does not lose a point that mergeTarget would
    // take.
    const double tol2 = 1.001 * double{tolerance} * double{tolerance};
    const glm::dvec2 pp{flat_[prev_[m]]}, mp{flat_[m]}, qp{flat_[next_[m]]};
    const glm::dvec2 pq = qp - pp, pm = mp - pp, qm = mp - qp;
    const double cross = pq.x * pm.y - pq.y * pm.x;
    return glm::dot(pm, pm) <= tol2 || glm::dot(qm, qm) <= tol2 || cross * cross <= tol2 * glm::dot(pq, pq);
}

bool CollinearMerger::tryMerge(CutState& state, std::uint32_t m, float tolerance) {
    const std::uint32_t target = mergeTarget(m, tolerance);
    if (target == kNoId) return false;
    const std::uint32_t p = prev_[m], q = next_[m];

    // The side triangles around m, with m moved onto the target, must keep their facing.
    const glm::vec3 to = state.cutPoints[target];
    const glm::vec3 move = to - state.cutPoints[m];
    const std::uint32_t base = state.vertexCount();
    for (std::uint32_t x = m; x != kNoId; x = memberNext_[x]) {
        for (std::uint32_t e = entryStart_[x]; e < entryStart_[x + 1]; ++e) {
            const std::uint32_t t = entries_[e];
            const SplitTriangle& tri = state.splitTriangles[t];
            if (dropped_[t] || hasPoint(state, tri, target)) continue;
            glm::vec3 before[3], after[3];
            for (int k = 0; k < 3; ++k) {
                before[k] = after[k] = corner(state, tri.v[k]);
                const std::uint32_t v = tri.v[k];
                if (v >= base && resolve(state.edgeCuts[v - base].geometric) == m) after[k] = to;
            }
            const glm::vec3 n0 = glm::cross(before[1] - before[0], before[2] - before[0]);
            const glm::vec3 n1 = glm::cross(after[1] - after[0], after[2] - after[0]);
            // Passes when the normal turns by less than 60 degrees. Written as a negation so that
            // a triangle without area, before or after the move, also refuses the merge.
            if (!(glm::dot(n0, n1) > 0.5f * glm::length(n0) * glm::length(n1))) return false;
            // The move must stay within the triangle's plane, or the surface (and the volume) would change.
            const float size = glm::length(n0);
            // The dot product over `size` is how far the move leaves the plane; the limit is a
            // hundredth of the tolerance.
            if (!(size > 0.0f) || std::abs(glm::dot(n0, move)) > 0.01f * tolerance * size) return false;
        }
    }

    // A triangle holding both m and the target would collapse. This must come before the alias is
    // set: afterwards m resolves to the target, and every triangle around m would match.
    for (std::uint32_t x = m; x != kNoId; x = memberNext_[x]) {
        for (std::uint32_t e = entryStart_[x]; e < entryStart_[x + 1]; ++e) {
            const std::uint32_t t = entries_[e];
            if (!dropped_[t] && hasPoint(state, state.splitTriangles[t], target)) dropped_[t] = 1;
        }
    }
    alias_[m] = target;
    state.mergedPoints.insert(state.mergedPoints.end(), {m, target});
    // The target takes over m's triangles (and those merged into m before).
    memberNext_[memberTail_[target]] = m;
    // Appending m's whole chain takes constant time, as both tails are known.
    memberTail_[target] = memberTail_[m];
    // p -> m -> q becomes p -> q.
    if (target == p) {
        // segmentFrom_ holds the index of a segment's first id, so half of it is the segment's
        // number. When p takes over m's outgoing segment, its entry must follow, or a later merge
        // next to p would patch the dead one.
        deadSegment_[segmentFrom_[p] / 2] = 1;
        state.segments[segmentFrom_[m]] = p;
        segmentFrom_[p] = segmentFrom_[m];
    } else {
        state.segments[segmentFrom_[p] + 1] = q;
        deadSegment_[segmentFrom_[m] / 2] = 1;
    }
    next_[p] = q;
    prev_[q] = p;
    // With no links left, m is turned down by mayMerge from now on; the link counts of p and q do
    // not change.
    degree_[m] = 0;
    return true;
}

std::size_t CollinearMerger::merge(CutState& state, float tolerance) {
    const auto count = static_cast<std::uint32_t>(state.cutPoints.size());
    state.mergedPoints.clear();
    state.pointNext.assign(count, kNoId);
    state.pointLinks.assign(count, 0);
    // These are views into the cut state, taken after the assigns because those may reallocate.
    // Later merges thus update pointNext and pointLinks directly.
    next_ = state.pointNext;
    degree_ = state.pointLinks;
    prev_.assign(count, kNoId);
    segmentFrom_.assign(count, kNoId);
    for (std::uint32_t s = 0; s < state.segments.size(); s += 2) {
        const std::uint32_t from = state.segments[s], to = state.segments[s + 1];
        next_[from] = to;
        prev_[to] = from;
        segmentFrom_[from] = s;
        // Up to two each way; only a point with one in and one out can merge.
        if ((degree_[from] >> 2) < 2) degree_[from] = static_cast<std::uint8_t>(degree_[from] + 4);
        // Stopping at 2 keeps the count inside its two bits, so it cannot carry into the outgoing
        // count. Two in and one out gives 6, which differs from kOneInOneOut (5).
        if ((degree_[to] & 3) < 2) degree_[to] = static_cast<std::uint8_t>(degree_[to] + 1);
    }
    flat_.resize(count);
    for (std::uint32_t g = 0; g < count; ++g) {
        const glm::vec3 r = state.cutPoints[g] - state.plane.point;
        flat_[g] = glm::vec2{glm::dot(r, state.axisU), glm::dot(r, state.axisV)};
    }
    // Most cuts of curved surfaces have no point in line with its neighbours: then nothing below is
    // needed (only a merge changes what the test sees).
    bool any = false;
    for (std::uint32_t g = 0; g < count && !any; ++g)
        any = mayMerge(g, tolerance) && mergeTarget(g, tolerance) != kNoId;
    if (!any) return 0;
    alias_.resize(count);
    for (std::uint32_t g = 0; g < count; ++g) alias_[g] = g;
    // Each point's side triangles, counted and then filled in place (point g's are entries_[entryStart_[g]
    // .. entryStart_[g + 1])); a point merged into another joins its chain of members.
    const std::uint32_t base = state.vertexCount();
    entryStart_.assign(count + 2, 0);
    // Visits a point once when two of the triangle's cuts share it, even with a mesh vertex
    // between them.
    auto eachPoint = [&](const SplitTriangle& t, auto&& visit) {
        std::uint32_t seen = kNoId;
        for (const std::uint32_t v : t.v) {
            if (v < base) continue;
            const std::uint32_t g = state.edgeCuts[v - base].geometric;
            if (g == seen) continue;
            seen = g;
            visit(g);
        }
    };
    for (const SplitTriangle& t : state.splitTriangles)
        eachPoint(t, [&](std::uint32_t g) { ++entryStart_[g + 2]; });
    // Counts sit two places ahead so that filling can advance entryStart_[g + 1] and leave the
    // right starts behind. For two points with 2 and 3 triangles, the array goes from 0,0,2,3 to
    // 0,0,2,5 here and to 0,2,5,5 after filling.
    for (std::uint32_t g = 2; g < count + 2; ++g) entryStart_[g] += entryStart_[g - 1];
    entries_.resize(entryStart_[count + 1]);
    for (std::uint32_t t = 0; t < state.splitTriangles.size(); ++t)
        eachPoint(state.splitTriangles[t], [&](std::uint32_t g) { entries_[entryStart_[g + 1]++] = t; });
    memberNext_.assign(count, kNoId);
    memberTail_.resize(count);
    for (std::uint32_t g = 0; g < count; ++g) memberTail_[g] = g;
    dropped_.assign(state.splitTriangles.size(), 0);
    deadSegment_.assign(state.segments.size() / 2, 0);

    std::size_t merges = 0;
    for (std::uint32_t g = 0; g < count; ++g) {
        if (mayMerge(g, tolerance) && tryMerge(state, g, tolerance)) ++merges;
    }
    if (merges == 0) return 0;

    // Split triangles refer to edge cuts, not points, so redirecting the cuts moves their corners
    // too.
    for (EdgeCut& e : state.edgeCuts) e.geometric = resolve(e.geometric);
    std::size_t kept = 0;
    for (std::size_t s = 0; s < deadSegment_.size(); ++s) {
        if (deadSegment_[s]) continue;
        state.segments[2 * kept] = state.segments[2 * s];
        state.segments[2 * kept + 1] = state.segments[2 * s + 1];
        ++kept;
    }
    state.segments.resize(2 * kept);
    // `out` never passes `t`, so compacting in place overwrites nothing still to be read, and the
    // order is kept.
    std::size_t out = 0;
    for (std::size_t t = 0; t < state.splitTriangles.size(); ++t) {
        if (!dropped_[t]) state.splitTriangles[out++] = state.splitTriangles[t];
    }
    state.splitTriangles.resize(out);
    return merges;
}

}  // namespace rb
