#include "platform/slicer/CapBuilder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

namespace rb {

void CapBuilder::findLoops(CutState& state) {
    const std::size_t count = state.cutPoints.size();
    const std::span<const std::uint32_t> next = state.pointNext;
    const std::span<const std::uint8_t> links = state.pointLinks;
    auto outDegree = [&](std::uint32_t g) { return links[g] >> 2; };
    auto inDegree = [&](std::uint32_t g) { return links[g] & 3; };
    visited_.assign(count, 0);
    loopIds_.clear();
    loopStarts_.assign(1, 0);
    // A point on one segment in and one out continues a line; any other point ends it (a border of an open
    // mesh, or a non-manifold edge). Lines that start at such points first, then the closed loops.
    auto walk = [&](std::uint32_t start) {
        chain_.clear();
        std::uint32_t at = start;
        while (true) {
            visited_[at] = 1;
            chain_.push_back(at);
            const std::uint32_t to = next[at];
            if (to == start && links[start] == kOneInOneOut) return true;
            if (to == kNoId || visited_[to] || links[to] != kOneInOneOut) return false;
            at = to;
        }
    };
    for (std::uint32_t g = 0; g < count; ++g) {
        if (outDegree(g) > 0 && inDegree(g) != 1 && !visited_[g]) {
            walk(g);
            state.openPoints.push_back(g);
        }
    }
    for (std::uint32_t g = 0; g < count; ++g) {
        if (outDegree(g) == 0 || visited_[g]) continue;
        if (!walk(g)) {
            state.openPoints.push_back(g);
            continue;
        }
        state.loopPoints.push_back(g);
        if (chain_.size() >= 3) {
            // A loop of two segments is a fin folded onto itself: its two sides already meet.
            loopIds_.insert(loopIds_.end(), chain_.begin(), chain_.end());
            loopStarts_.push_back(static_cast<std::uint32_t>(loopIds_.size()));
        }
    }
}

bool CapBuilder::contains(std::size_t loop, glm::dvec2 p) const {
    bool inside = false;
    const std::uint32_t begin = loopStarts_[loop], end = loopStarts_[loop + 1];
    for (std::uint32_t i = begin, j = end - 1; i < end; j = i++) {
        const glm::dvec2 a = points_[loopIds_[i]], b = points_[loopIds_[j]];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

void CapBuilder::addFace(CutState& state, std::size_t outer, Report& report) {
    // A clockwise loop inside no outer loop (an inside-out part) is capped on its own, reversed and flipped
    // back, so that its cap still meets its side edge for edge.
    const bool inverted = loopArea_[outer] < 0.0;
    bool holes = false;
    for (std::size_t h = 0; h + 1 < loopStarts_.size() && !inverted && !holes; ++h)
        holes = holeOf_[h] == static_cast<std::int64_t>(outer);
    std::span<const std::uint32_t> ids;
    std::span<const std::uint32_t> starts;
    const std::uint32_t loopBegin = loopStarts_[outer], loopEnd = loopStarts_[outer + 1];
    const std::array<std::uint32_t, 2> single = {0, loopEnd - loopBegin};
    if (!inverted && !holes) {
        // One loop as it stands: no copy.
        ids = std::span{loopIds_}.subspan(loopBegin, loopEnd - loopBegin);
        starts = single;
    } else {
        // The face's loops: the outer one, then its holes.
        faceIds_.clear();
        faceStarts_.assign(1, 0);
        auto append = [&](std::size_t loop, bool reversed) {
            const auto begin = loopIds_.begin() + static_cast<std::ptrdiff_t>(loopStarts_[loop]);
            const auto end = loopIds_.begin() + static_cast<std::ptrdiff_t>(loopStarts_[loop + 1]);
            if (reversed) {
                faceIds_.insert(faceIds_.end(), std::make_reverse_iterator(end),
                                std::make_reverse_iterator(begin));
            } else {
                faceIds_.insert(faceIds_.end(), begin, end);
            }
            faceStarts_.push_back(static_cast<std::uint32_t>(faceIds_.size()));
        };
        append(outer, inverted);
        if (!inverted) {
            for (std::size_t h = 0; h + 1 < loopStarts_.size(); ++h) {
                if (holeOf_[h] == static_cast<std::int64_t>(outer)) append(h, false);
            }
        }
        ids = faceIds_;
        starts = faceStarts_;
    }
    const std::size_t first = state.capTriangles.size();
    if (triangulator_.triangulate(points_, ids, starts, state.capTriangles) ==
        CapTriangulator::Outcome::Fanned)
        ++report.fallbackCaps;
    if (inverted) {
        for (std::size_t t = first; t < state.capTriangles.size(); t += 3)
            std::swap(state.capTriangles[t + 1], state.capTriangles[t + 2]);
    }
    // The loops of one face belong to one part on either side.
    const std::uint32_t face = ids.front();
    for (const std::uint32_t g : ids) state.capFace[g] = face;
}

CapBuilder::Report CapBuilder::build(CutState& state) {
    Report report;
    state.capTriangles.clear();
    state.loopPoints.clear();
    state.openPoints.clear();
    state.capFace.assign(state.cutPoints.size(), kNoId);
    findLoops(state);
    report.openChains = state.openPoints.size();
    const std::size_t loops = loopStarts_.size() - 1;
    if (loops == 0) return report;

    points_.resize(state.cutPoints.size());
    const glm::dvec3 origin{state.plane.point};
    const glm::dvec3 u{state.axisU}, v{state.axisV};
    loopArea_.assign(loops, 0.0);
    for (std::size_t l = 0; l < loops; ++l) {
        double twice = 0.0;
        const std::uint32_t begin = loopStarts_[l], end = loopStarts_[l + 1];
        for (std::uint32_t i = begin; i < end; ++i) {
            const glm::dvec3 p = glm::dvec3{state.cutPoints[loopIds_[i]]} - origin;
            points_[loopIds_[i]] = glm::dvec2{glm::dot(p, u), glm::dot(p, v)};
        }
        for (std::uint32_t i = begin, j = end - 1; i < end; j = i++) {
            const glm::dvec2 a = points_[loopIds_[j]], b = points_[loopIds_[i]];
            twice += a.x * b.y - a.y * b.x;
        }
        loopArea_[l] = twice / 2.0;
    }
    // Each clockwise loop is a hole of the smallest counter-clockwise loop around it.
    holeOf_.assign(loops, -1);
    for (std::size_t h = 0; h < loops; ++h) {
        if (loopArea_[h] >= 0.0) continue;
        const glm::dvec2 probe = points_[loopIds_[loopStarts_[h]]];
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t o = 0; o < loops; ++o) {
            if (loopArea_[o] >= 0.0 && loopArea_[o] < best && loopArea_[o] > -loopArea_[h] &&
                contains(o, probe)) {
                best = loopArea_[o];
                holeOf_[h] = static_cast<std::int64_t>(o);
            }
        }
    }
    for (std::size_t l = 0; l < loops; ++l) {
        if (loopArea_[l] >= 0.0 || holeOf_[l] < 0) addFace(state, l, report);
    }
    return report;
}

}  // namespace rb
