#include "platform/slicer/DelaunayFlips.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rb {

namespace {

constexpr std::uint32_t kAmbiguous = std::numeric_limits<std::uint32_t>::max();

double cross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The smallest angle of triangle (a, b, c), as atan2 of |cross| and dot at each corner.
double smallestAngle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    auto at = [](glm::dvec2 p, glm::dvec2 q, glm::dvec2 r) {
        const glm::dvec2 u = q - p, v = r - p;
        return std::atan2(std::abs(u.x * v.y - u.y * v.x), glm::dot(u, v));
    };
    return std::min({at(a, b, c), at(b, c, a), at(c, a, b)});
}

}  // namespace

void DelaunayFlips::link(std::uint64_t edge, std::uint32_t corner) {
    const auto [it, inserted] = edges_.try_emplace(edge, corner);
    if (!inserted) it->second = kAmbiguous;  // a repeated point makes this edge twice: leave it be
}

void DelaunayFlips::run(std::span<const glm::dvec2> points, std::vector<std::uint32_t>& triangles,
                        std::size_t first) {
    const std::size_t count = (triangles.size() - first) / 3;
    if (count < 2) return;
    edges_.clear();
    stack_.clear();
    std::uint32_t* tri = triangles.data() + first;
    // Corner slot s of triangle s / 3 starts the edge (tri[s], tri[next(s)]).
    auto next = [](std::uint32_t s) { return s - s % 3 + (s % 3 + 1) % 3; };
    for (std::uint32_t s = 0; s < 3 * count; ++s) {
        const std::uint64_t e = key(tri[s], tri[next(s)]);
        link(e, s);
        stack_.push_back(e);
    }
    std::size_t budget = 8 * count + 64;  // rounding must not keep it flipping forever
    while (!stack_.empty() && budget > 0) {
        const std::uint64_t e = stack_.back();
        stack_.pop_back();
        const auto a = static_cast<std::uint32_t>(e >> 32), b = static_cast<std::uint32_t>(e);
        const auto one = edges_.find(e), other = edges_.find(key(b, a));
        if (one == edges_.end() || other == edges_.end()) continue;  // on the outline
        const std::uint32_t s1 = one->second, s2 = other->second;
        if (s1 == kAmbiguous || s2 == kAmbiguous) continue;
        // (a, b, c) and (b, a, d); the quad a, d, b, c runs counter-clockwise.
        const std::uint32_t c = tri[next(next(s1))], d = tri[next(next(s2))];
        if (c == d) continue;
        const glm::dvec2 pa = points[a], pb = points[b], pc = points[c], pd = points[d];
        if (!(cross(pa, pd, pc) > 0.0) || !(cross(pd, pb, pc) > 0.0)) continue;  // not convex
        // The diagonal whose two triangles have the larger smallest angle (Delaunay's, except that a
        // triangle of no area along the outline is flipped away too). The margin stops ties flipping back.
        const double before = std::min(smallestAngle(pa, pb, pc), smallestAngle(pb, pa, pd));
        const double after = std::min(smallestAngle(pa, pd, pc), smallestAngle(pd, pb, pc));
        if (!(after > before + 1e-9)) continue;
        if (edges_.contains(key(c, d)) || edges_.contains(key(d, c))) continue;
        --budget;
        // The quad's outer edges keep their direction; their triangle slots change.
        const std::uint32_t t1 = s1 - s1 % 3, t2 = s2 - s2 % 3;
        edges_.erase(one);
        edges_.erase(key(b, a));
        // New triangles (a, d, c) in t1 and (d, b, c) in t2.
        tri[t1] = a;
        tri[t1 + 1] = d;
        tri[t1 + 2] = c;
        tri[t2] = d;
        tri[t2 + 1] = b;
        tri[t2 + 2] = c;
        for (const std::uint32_t t : {t1, t2}) {
            for (std::uint32_t k = 0; k < 3; ++k) {
                const std::uint64_t edge = key(tri[t + k], tri[t + (k + 1) % 3]);
                auto it = edges_.find(edge);
                if (it == edges_.end()) {
                    edges_.emplace(edge, t + k);
                } else if (it->second != kAmbiguous) {
                    it->second = t + k;
                }
            }
        }
        for (const std::uint64_t edge : {key(a, d), key(d, b), key(b, c), key(c, a)}) stack_.push_back(edge);
    }
}

}  // namespace rb
