#include "platform/slicer/CollinearMerger.h"

#include <algorithm>
#include <cmath>

namespace rb {

std::uint32_t CollinearMerger::resolve(std::uint32_t point) {
    while (alias_[point] != point) {
        alias_[point] = alias_[alias_[point]];
        point = alias_[point];
    }
    return point;
}

glm::vec3 CollinearMerger::corner(const CutState& state, std::uint32_t vertex) {
    const std::uint32_t base = state.vertexCount();
    if (vertex < base) return state.mesh->positions[vertex];
    return state.cutPoints[resolve(state.edgeCuts[vertex - base].geometric)];
}

bool CollinearMerger::hasPoint(const CutState& state, const SplitTriangle& t, std::uint32_t point) {
    const std::uint32_t base = state.vertexCount();
    for (const std::uint32_t v : t.v) {
        if (v >= base && resolve(state.edgeCuts[v - base].geometric) == point) return true;
    }
    return false;
}

std::uint32_t CollinearMerger::mergeTarget(std::uint32_t m, float tolerance) const {
    if (degree_[m] != 3) return kNoId;  // one segment in, one out
    const std::uint32_t p = prev_[m], q = next_[m];
    if (p == q || p == m || q == m || next_[q] == p) return kNoId;  // keep loops of three
    const glm::dvec2 pp{flat_[p]}, mp{flat_[m]}, qp{flat_[q]};
    const glm::dvec2 pq = qp - pp, pm = mp - pp;
    const double tol = tolerance;
    const double toP = glm::length(pm), toQ = glm::length(mp - qp), length = glm::length(pq);
    const bool onNeighbour = std::min(toP, toQ) <= tol;
    const bool between = length > 0.0 && std::abs(pq.x * pm.y - pq.y * pm.x) <= tol * length &&
                         glm::dot(pm, pq) >= 0.0 && glm::dot(pm, pq) <= length * length;
    if (!onNeighbour && !between) return kNoId;
    return toP <= toQ ? p : q;
}

bool CollinearMerger::tryMerge(CutState& state, std::uint32_t m, float tolerance) {
    const std::uint32_t target = mergeTarget(m, tolerance);
    if (target == kNoId) return false;
    const std::uint32_t p = prev_[m], q = next_[m];

    // The side triangles around m, with m moved onto the target, must keep their facing.
    const glm::vec3 to = state.cutPoints[target];
    const glm::vec3 move = to - state.cutPoints[m];
    const std::uint32_t base = state.vertexCount();
    for (std::uint32_t e = head_[m]; e != kNoId; e = entryNext_[e]) {
        const std::uint32_t t = entryTriangle_[e];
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
        if (!(glm::dot(n0, n1) > 0.5f * glm::length(n0) * glm::length(n1))) return false;
        // The move must stay within the triangle's plane, or the surface (and the volume) would change.
        const float size = glm::length(n0);
        if (!(size > 0.0f) || std::abs(glm::dot(n0, move)) > 0.01f * tolerance * size) return false;
    }

    for (std::uint32_t e = head_[m]; e != kNoId; e = entryNext_[e]) {
        const std::uint32_t t = entryTriangle_[e];
        if (!dropped_[t] && hasPoint(state, state.splitTriangles[t], target)) dropped_[t] = 1;
    }
    alias_[m] = target;
    state.mergedPoints.insert(state.mergedPoints.end(), {m, target});
    if (head_[m] != kNoId) {
        if (head_[target] == kNoId) {
            head_[target] = head_[m];
        } else {
            entryNext_[tail_[target]] = head_[m];
        }
        tail_[target] = tail_[m];
    }
    // p -> m -> q becomes p -> q.
    if (target == p) {
        deadSegment_[segmentFrom_[p] / 2] = 1;
        state.segments[segmentFrom_[m]] = p;
        segmentFrom_[p] = segmentFrom_[m];
    } else {
        state.segments[segmentFrom_[p] + 1] = q;
        deadSegment_[segmentFrom_[m] / 2] = 1;
    }
    next_[p] = q;
    prev_[q] = p;
    degree_[m] = 0;
    return true;
}

std::size_t CollinearMerger::merge(CutState& state, float tolerance) {
    const auto count = static_cast<std::uint32_t>(state.cutPoints.size());
    state.mergedPoints.clear();
    next_.assign(count, kNoId);
    prev_.assign(count, kNoId);
    segmentFrom_.assign(count, kNoId);
    degree_.assign(count, 0);
    for (std::uint32_t s = 0; s < state.segments.size(); s += 2) {
        const std::uint32_t from = state.segments[s], to = state.segments[s + 1];
        next_[from] = to;
        prev_[to] = from;
        segmentFrom_[from] = s;
        // in counts 1, out counts 2; a point seen more often than once each way is left alone (> 3).
        degree_[from] = static_cast<std::uint8_t>(std::min(degree_[from] + 2, 7));
        degree_[to] = static_cast<std::uint8_t>(std::min(degree_[to] + 1, 7));
    }
    flat_.resize(count);
    for (std::uint32_t g = 0; g < count; ++g) {
        const glm::vec3 r = state.cutPoints[g] - state.plane.point;
        flat_[g] = glm::vec2{glm::dot(r, state.axisU), glm::dot(r, state.axisV)};
    }
    // Most cuts of curved surfaces have no point in line with its neighbours: then nothing below is
    // needed (only a merge changes what the test sees). A first look without square roots, a little
    // generous, leaves the exact test to the few points it lets through.
    const double tol2 = 1.001 * double{tolerance} * double{tolerance};
    bool any = false;
    for (std::uint32_t g = 0; g < count && !any; ++g) {
        if (degree_[g] != 3) continue;
        const glm::dvec2 pp{flat_[prev_[g]]}, mp{flat_[g]}, qp{flat_[next_[g]]};
        const glm::dvec2 pq = qp - pp, pm = mp - pp, qm = mp - qp;
        const double cross = pq.x * pm.y - pq.y * pm.x;
        if (glm::dot(pm, pm) > tol2 && glm::dot(qm, qm) > tol2 && cross * cross > tol2 * glm::dot(pq, pq))
            continue;
        any = mergeTarget(g, tolerance) != kNoId;
    }
    if (!any) return 0;
    alias_.resize(count);
    for (std::uint32_t g = 0; g < count; ++g) alias_[g] = g;
    head_.assign(count, kNoId);
    tail_.assign(count, kNoId);
    entryTriangle_.clear();
    entryNext_.clear();
    const std::uint32_t base = state.vertexCount();
    for (std::uint32_t t = 0; t < state.splitTriangles.size(); ++t) {
        std::uint32_t seen = kNoId;
        for (const std::uint32_t v : state.splitTriangles[t].v) {
            if (v < base) continue;
            const std::uint32_t g = state.edgeCuts[v - base].geometric;
            if (g == seen) continue;
            seen = g;
            const auto entry = static_cast<std::uint32_t>(entryTriangle_.size());
            entryTriangle_.push_back(t);
            entryNext_.push_back(kNoId);
            if (head_[g] == kNoId) {
                head_[g] = entry;
            } else {
                entryNext_[tail_[g]] = entry;
            }
            tail_[g] = entry;
        }
    }
    dropped_.assign(state.splitTriangles.size(), 0);
    deadSegment_.assign(state.segments.size() / 2, 0);

    std::size_t merges = 0;
    for (std::uint32_t g = 0; g < count; ++g) merges += tryMerge(state, g, tolerance) ? 1u : 0u;
    if (merges == 0) return 0;

    for (EdgeCut& e : state.edgeCuts) e.geometric = resolve(e.geometric);
    std::size_t kept = 0;
    for (std::size_t s = 0; s < deadSegment_.size(); ++s) {
        if (deadSegment_[s]) continue;
        state.segments[2 * kept] = state.segments[2 * s];
        state.segments[2 * kept + 1] = state.segments[2 * s + 1];
        ++kept;
    }
    state.segments.resize(2 * kept);
    std::size_t out = 0;
    for (std::size_t t = 0; t < state.splitTriangles.size(); ++t) {
        if (!dropped_[t]) state.splitTriangles[out++] = state.splitTriangles[t];
    }
    state.splitTriangles.resize(out);
    return merges;
}

}  // namespace rb
