#include "platform/slicer/CapTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rb {

namespace {

double cross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Inside or on the boundary of the counter-clockwise triangle (a, b, c).
bool inTriangle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 p) {
    return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0;
}

double loopArea(std::span<const glm::dvec2> points, std::span<const std::uint32_t> loop) {
    if (loop.empty()) return 0.0;
    double twice = 0.0;
    glm::dvec2 a = points[loop.back()];
    for (const std::uint32_t id : loop) {
        const glm::dvec2 b = points[id];
        twice += a.x * b.y - a.y * b.x;
        a = b;
    }
    return twice / 2.0;
}

}  // namespace

std::uint32_t CapTriangulator::addLoop(std::span<const std::uint32_t> loop) {
    const auto first = static_cast<std::uint32_t>(nodes_.size());
    const auto n = static_cast<std::uint32_t>(loop.size());
    // Filled field by field: a whole node built aside and copied in stalls on its mixed-width stores.
    nodes_.resize(first + n);
    for (std::uint32_t i = 0; i < n; ++i) {
        Node& node = nodes_[first + i];
        node.at = points_[loop[i]];
        node.point = loop[i];
        node.prev = first + i - 1;
        node.next = first + i + 1;
    }
    nodes_[first].prev = first + n - 1;
    nodes_.back().next = first;
    return first;
}

bool CapTriangulator::locallyInside(std::uint32_t node, glm::dvec2 p) const {
    // Is the direction from `node` toward p inside the polygon's corner at `node`? (interior on the left)
    const glm::dvec2 a = at(nodes_[node].prev), b = at(node), c = at(nodes_[node].next);
    if (cross(a, b, c) >= 0.0) return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0;
    return cross(a, b, p) >= 0.0 || cross(b, c, p) >= 0.0;
}

bool CapTriangulator::bridge(std::uint32_t outer, std::uint32_t hole) {
    // The hole's rightmost vertex M sees the polygon along the ray toward +x.
    std::uint32_t m = hole;
    for (std::uint32_t n = nodes_[hole].next; n != hole; n = nodes_[n].next) {
        if (at(n).x > at(m).x) m = n;
    }
    const glm::dvec2 mp = at(m);
    double bestX = std::numeric_limits<double>::infinity();
    std::uint32_t hit = outer;
    bool found = false;
    std::uint32_t e = outer;
    do {
        // Edges going up: the ones whose inside faces M.
        const glm::dvec2 a = at(e), b = at(nodes_[e].next);
        if (a.y <= mp.y && b.y >= mp.y && a.y < b.y) {
            const double x = a.x + (mp.y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (x >= mp.x && x < bestX) {
                bestX = x;
                if (x == a.x && a.y == mp.y) {
                    hit = e;
                } else if (x == b.x && b.y == mp.y) {
                    hit = nodes_[e].next;
                } else {
                    hit = a.x > b.x ? e : nodes_[e].next;
                }
                found = true;
            }
        }
        e = nodes_[e].next;
    } while (e != outer);
    if (!found) return false;

    // A vertex inside the triangle (M, ray hit, candidate) would block the bridge: take the one closest in
    // angle to the ray instead.
    const glm::dvec2 ip{bestX, mp.y};
    glm::dvec2 cp = at(hit);
    if (cp != ip) {
        const bool ccw = cross(mp, ip, cp) > 0.0;
        double bestSlope = std::numeric_limits<double>::infinity();
        double bestDist = std::numeric_limits<double>::infinity();
        const std::uint32_t candidate = hit;
        std::uint32_t n = outer;
        do {
            const glm::dvec2 p = at(n);
            if (n != candidate && p.x >= mp.x && p != cp &&
                (ccw ? inTriangle(mp, ip, cp, p) : inTriangle(mp, cp, ip, p))) {
                const double dx = p.x - mp.x;
                const double slope =
                    dx > 0.0 ? std::abs(p.y - mp.y) / dx : std::numeric_limits<double>::max();
                const double dist = dx * dx + (p.y - mp.y) * (p.y - mp.y);
                if (slope < bestSlope || (slope == bestSlope && dist < bestDist)) {
                    bestSlope = slope;
                    bestDist = dist;
                    hit = n;
                }
            }
            n = nodes_[n].next;
        } while (n != outer);
        cp = at(hit);
    }
    // Earlier bridges repeat vertices: join at the copy whose corner opens toward M.
    std::uint32_t n = outer;
    do {
        if (at(n) == cp && locallyInside(n, mp)) {
            hit = n;
            break;
        }
        n = nodes_[n].next;
    } while (n != outer);

    // ... P -> M -> (around the hole) -> M' -> P' -> (rest of the outer loop) ...
    const std::uint32_t p = hit;
    const std::uint32_t pNext = nodes_[p].next;
    const std::uint32_t mPrev = nodes_[m].prev;
    const auto m2 = static_cast<std::uint32_t>(nodes_.size());
    const std::uint32_t p2 = m2 + 1;
    Node back;
    back.at = nodes_[m].at;
    back.point = nodes_[m].point;
    back.prev = mPrev;
    back.next = p2;
    back.twin = p;
    nodes_.push_back(back);
    // P' takes over P's old outgoing edge, and with it the bridge that edge may be.
    Node copy;
    copy.at = nodes_[p].at;
    copy.point = nodes_[p].point;
    copy.prev = m2;
    copy.next = pNext;
    copy.twin = nodes_[p].twin;
    if (copy.twin != DelaunayFlips::kNone) nodes_[copy.twin].twin = p2;
    nodes_.push_back(copy);
    nodes_[p].twin = m2;
    nodes_[p].next = m;
    nodes_[m].prev = p;
    nodes_[mPrev].next = m2;
    nodes_[pNext].prev = p2;
    return true;
}

void CapTriangulator::noteIfReflex(std::uint32_t node) {
    Node& n = nodes_[node];
    if (n.listedReflex) return;
    if (cross(at(n.prev), at(node), at(n.next)) > 0.0) return;
    n.listedReflex = true;
    reflex_.push_back(node);
}

bool CapTriangulator::isEar(std::uint32_t node, int mode, double& area) {
    const Node& n = nodes_[node];
    const glm::dvec2 a = at(n.prev), b = at(node), c = at(n.next);
    area = cross(a, b, c);
    if (area < 0.0 || (area == 0.0 && mode == 0)) return false;
    if (area == 0.0 || mode >= 2) return true;
    for (std::size_t i = 0; i < reflex_.size();) {
        const std::uint32_t r = reflex_[i];
        const Node& rn = nodes_[r];
        // Removed or no longer reflex: drop it from the list.
        if (rn.removed || cross(at(rn.prev), at(r), at(rn.next)) > 0.0) {
            nodes_[r].listedReflex = false;
            reflex_[i] = reflex_.back();
            reflex_.pop_back();
            continue;
        }
        ++i;
        if (r == node || r == n.prev || r == n.next) continue;
        const glm::dvec2 p = at(r);
        if (p == a || p == b || p == c) continue;
        if (inTriangle(a, b, c, p)) return false;
    }
    return true;
}

void CapTriangulator::consume(std::uint32_t node, std::uint32_t slot) {
    Node& n = nodes_[node];
    std::uint32_t other = n.across;
    if (other == DelaunayFlips::kNone && n.twin != DelaunayFlips::kNone) {
        other = nodes_[n.twin].pending;
        if (other == DelaunayFlips::kNone) n.pending = slot;
    }
    if (other != DelaunayFlips::kNone) {
        across_[slot] = other;
        across_[other] = slot;
    }
}

void CapTriangulator::emit(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                           std::vector<std::uint32_t>& out) {
    // (a, b) and (b, c) are edges of what is left of the outline; (c, a) becomes one.
    const auto slot = static_cast<std::uint32_t>(out.size() - firstSlot_);
    out.insert(out.end(), {nodes_[a].point, nodes_[b].point, nodes_[c].point});
    consume(a, slot);
    consume(b, slot + 1);
}

bool CapTriangulator::clipEars(std::uint32_t start, std::size_t count, std::vector<std::uint32_t>& out) {
    reflex_.clear();
    std::uint32_t n = start;
    for (std::size_t i = 0; i < count; ++i, n = nodes_[n].next) noteIfReflex(n);
    // With no reflex corner (a convex outline, the usual cut of a rounded part) every upright corner is an
    // ear: no list to keep until a corner comes out otherwise, and then the list is made from what is left.
    bool convex = reflex_.empty();

    // Mode 0 takes proper ears, 1 also zero-area ones (collinear or repeated points), 2 any convex corner.
    int mode = 0;
    std::size_t stalled = 0;
    std::uint32_t node = start;
    bool towardNext = false;
    if (convex) {
        // The strip starts at an end of the outline: the corner farthest from its middle.
        glm::dvec2 middle{0.0};
        n = start;
        for (std::size_t i = 0; i < count; ++i, n = nodes_[n].next) middle += at(n);
        middle /= static_cast<double>(count);
        double farthest = -1.0;
        n = start;
        for (std::size_t i = 0; i < count; ++i, n = nodes_[n].next) {
            const glm::dvec2 d = at(n) - middle;
            if (glm::dot(d, d) > farthest) {
                farthest = glm::dot(d, d);
                node = n;
            }
        }
    }
    covered_ = 0.0;
    while (count > 3) {
        double area = 0.0;
        bool ear = false;
        if (convex) {
            const Node& c = nodes_[node];
            area = cross(at(c.prev), at(node), at(c.next));
            ear = area > 0.0;
            if (!ear) {
                convex = false;
                n = node;
                for (std::size_t i = 0; i < count; ++i, n = nodes_[n].next) noteIfReflex(n);
            }
        }
        if (!convex) ear = isEar(node, mode, area);
        if (ear) {
            Node& e = nodes_[node];
            emit(e.prev, node, e.next, out);
            covered_ += std::abs(area) / 2.0;
            // The new outline edge (prev, next) has this triangle across it.
            nodes_[e.prev].across = static_cast<std::uint32_t>(out.size() - firstSlot_ - 1);
            nodes_[e.prev].twin = DelaunayFlips::kNone;
            e.removed = true;
            nodes_[e.prev].next = e.next;
            nodes_[e.next].prev = e.prev;
            if (!convex) {
                noteIfReflex(e.prev);
                noteIfReflex(e.next);
            }
            if (convex) {
                // A convex outline is cut as a strip, from one end of it across to the other: ears taken
                // on either side in turn, whose triangles each span the outline rather than hug it.
                node = towardNext ? e.next : e.prev;
                towardNext = !towardNext;
            } else {
                // Going on one past the next corner takes every other ear around the outline, not a fan
                // from one corner: far fewer slivers for the flips to undo.
                node = nodes_[e.next].next;
            }
            --count;
            stalled = 0;
            mode = 0;
            continue;
        }
        node = nodes_[node].next;
        if (++stalled > count) {
            if (++mode > 2) return false;
            stalled = 0;
        }
    }
    const Node& last = nodes_[node];
    const std::uint32_t a = last.prev, c = last.next;
    covered_ += std::abs(cross(at(a), at(node), at(c))) / 2.0;
    emit(a, node, c, out);
    consume(c, static_cast<std::uint32_t>(out.size() - firstSlot_ - 1));
    return true;
}

CapTriangulator::Outcome CapTriangulator::triangulate(std::span<const glm::dvec2> points,
                                                      std::span<const std::uint32_t> ids,
                                                      std::span<const std::uint32_t> loopStarts,
                                                      std::vector<std::uint32_t>& triangles) {
    points_ = points;
    nodes_.clear();
    const std::size_t loopCount = loopStarts.size() - 1;
    auto loop = [&](std::size_t i) { return ids.subspan(loopStarts[i], loopStarts[i + 1] - loopStarts[i]); };

    double polygonArea = 0.0;
    double areaScale = 0.0;
    for (std::size_t i = 0; i < loopCount; ++i) {
        const double a = loopArea(points, loop(i));
        polygonArea += a;
        areaScale += std::abs(a);
    }
    const std::size_t firstTriangle = triangles.size();
    bool ok = polygonArea > 0.0 && loop(0).size() >= 3;
    if (ok) {
        const std::uint32_t outer = addLoop(loop(0));
        std::size_t count = loop(0).size();
        // Holes from right to left, so each bridge reaches the outer loop or a hole already joined to it.
        holeOrder_.clear();
        holeStarts_.clear();
        holeMaxX_.clear();
        for (std::size_t i = 1; i < loopCount && ok; ++i) {
            if (loop(i).size() < 3) {
                ok = false;
                break;
            }
            holeStarts_.push_back(addLoop(loop(i)));
            double maxX = -std::numeric_limits<double>::infinity();
            for (const std::uint32_t id : loop(i)) maxX = std::max(maxX, points[id].x);
            holeMaxX_.push_back(maxX);
            holeOrder_.push_back(static_cast<std::uint32_t>(holeOrder_.size()));
            count += loop(i).size() + 2;
        }
        std::sort(holeOrder_.begin(), holeOrder_.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return holeMaxX_[a] > holeMaxX_[b]; });
        for (std::size_t k = 0; k < holeOrder_.size() && ok; ++k)
            ok = bridge(outer, holeStarts_[holeOrder_[k]]);
        firstSlot_ = firstTriangle;
        across_.assign(3 * (count - 2), DelaunayFlips::kNone);
        ok = ok && clipEars(outer, count, triangles);
    }
    // The triangles' area (summed as they were cut off) must be the polygon's.
    ok = ok && std::abs(covered_ - polygonArea) <= 1e-9 * areaScale + 1e-300;
    if (ok) {
        flips_.run(points, std::span{triangles}.subspan(firstTriangle), across_);
        return Outcome::Exact;
    }

    // Fallback: a fan per loop. Loop edges each in one triangle, the fan's spokes paired, signed area exact.
    triangles.resize(firstTriangle);
    for (std::size_t i = 0; i < loopCount; ++i) {
        const std::span<const std::uint32_t> l = loop(i);
        for (std::size_t k = 1; k + 1 < l.size(); ++k)
            triangles.insert(triangles.end(), {l[0], l[k], l[k + 1]});
    }
    return Outcome::Fanned;
}

}  // namespace rb
