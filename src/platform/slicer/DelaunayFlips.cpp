#include "platform/slicer/DelaunayFlips.h"

#include <algorithm>

namespace rb {

namespace {

// The square of the sine of the triangle's smallest angle, as a fraction (0 for no area, negative when
// turned over): sin = twice the area over the two longer edges, and the smallest angle is never above 60
// degrees, so this orders triangles as their smallest angles do, without a square root or an arc
// tangent. Kept as a fraction so that comparing it with a bar needs no division.
struct Sine2 {
    double num = 0.0;
    double den = 1.0;
    double value() const { return num / den; }
    bool above(double bar) const { return num > bar * den; }
};

Sine2 smallestSine2(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(twice > 0.0)) return {twice < 0.0 ? -1.0 : 0.0, 1.0};
    const glm::dvec2 ab = b - a, bc = c - b, ca = a - c;
    const double l0 = glm::dot(ab, ab), l1 = glm::dot(bc, bc), l2 = glm::dot(ca, ca);
    const double shortest = std::min({l0, l1, l2});
    return {twice * twice * shortest, l0 * l1 * l2};
}

std::uint32_t next(std::uint32_t s) {
    return s % 3 == 2 ? s - 2 : s + 1;
}
std::uint32_t prev(std::uint32_t s) {
    return s % 3 == 0 ? s + 2 : s - 1;
}

}  // namespace

void DelaunayFlips::run(std::span<const glm::dvec2> points, std::span<std::uint32_t> tri,
                        std::span<std::uint32_t> across) {
    const auto slots = static_cast<std::uint32_t>(tri.size());
    auto link = [&](std::uint32_t slot, std::uint32_t other) {
        across[slot] = other;
        if (other != kNone) across[other] = slot;
    };
    // Each triangle's quality, worked out once and again only when a flip changes it.
    quality_.resize(slots / 3);
    for (std::uint32_t t = 0; t < slots; t += 3)
        quality_[t / 3] = smallestSine2(points[tri[t]], points[tri[t + 1]], points[tri[t + 2]]).value();
    stack_.clear();
    for (std::uint32_t s = 0; s < slots; ++s) {
        if (across[s] != kNone && across[s] > s) stack_.push_back(s);
    }
    std::size_t budget = 8 * std::size_t{slots} + 64;  // rounding must not keep it flipping forever
    while (!stack_.empty() && budget > 0) {
        const std::uint32_t s1 = stack_.back();
        stack_.pop_back();
        const std::uint32_t s2 = across[s1];
        if (s2 == kNone) continue;
        // (a, b, c) and (b, a, d); the quad a, d, b, c runs counter-clockwise.
        const std::uint32_t a = tri[s1], b = tri[next(s1)], c = tri[prev(s1)], d = tri[prev(s2)];
        if (c == d) continue;
        const glm::dvec2 pa = points[a], pb = points[b], pc = points[c], pd = points[d];
        const std::uint32_t t1 = s1 - s1 % 3, t2 = s2 - s2 % 3;
        // Both new triangles upright (the quad is convex), and each clearly better than the worse of the
        // two it replaces: a margin that stops four points on one circle (a grid) from flipping back and
        // forth, and a round cap's nearly cocircular outline from flipping for nothing. The second is not
        // looked at when the first fails.
        {
            // A diagonal that is already the Delaunay one (angles at c and d together at most half a
            // turn) has the larger smallest angle of the two: the other cannot clear the bar.
            const glm::dvec2 ca = pa - pc, cb = pb - pc, da = pa - pd, db = pb - pd;
            const double sinC = ca.x * cb.y - ca.y * cb.x, cosC = glm::dot(ca, cb);
            const double sinD = db.x * da.y - db.y * da.x, cosD = glm::dot(da, db);
            if (!(sinC * cosD + cosC * sinD < 0.0)) continue;
        }
        const double bar = std::min(quality_[t1 / 3], quality_[t2 / 3]) * 1.1 + 1e-300;
        const Sine2 q1 = smallestSine2(pa, pd, pc);
        if (!(q1.num > 0.0) || !q1.above(bar)) continue;
        const Sine2 q2 = smallestSine2(pd, pb, pc);
        if (!(q2.num > 0.0) || !q2.above(bar)) continue;
        --budget;
        quality_[t1 / 3] = q1.value();
        quality_[t2 / 3] = q2.value();
        // Outer edges: a->d and d->b were t2's, b->c and c->a t1's.
        const std::uint32_t ad = across[next(s2)], db = across[prev(s2)];
        const std::uint32_t bc = across[next(s1)], ca = across[prev(s1)];
        // New triangles (a, d, c) in t1 and (d, b, c) in t2; d->c and c->d are the new diagonal.
        tri[t1] = a;
        tri[t1 + 1] = d;
        tri[t1 + 2] = c;
        tri[t2] = d;
        tri[t2 + 1] = b;
        tri[t2 + 2] = c;
        link(t1, ad);
        link(t1 + 2, ca);
        link(t2, db);
        link(t2 + 1, bc);
        link(t1 + 1, t2 + 2);
        for (const std::uint32_t s : {t1, t1 + 2, t2, t2 + 1}) {
            if (across[s] != kNone) stack_.push_back(s);
        }
    }
}

}  // namespace rb
