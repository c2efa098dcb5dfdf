// Cut faces: concave outlines, holes, collinear and repeated points. Every face must come out covered
// exactly (triangles' area = the polygon's, none turned over) and closed against its loops (each loop edge
// in one triangle, every inner edge matched by its reverse).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/slicer/CapTriangulator.h"

namespace rb {
namespace {

struct Face {
    std::string name;
    std::vector<std::vector<glm::dvec2>> loops;  // outer counter-clockwise, holes clockwise
};

double cross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::vector<glm::dvec2> ring(int n, double radius, glm::dvec2 centre, bool clockwise) {
    std::vector<glm::dvec2> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * (clockwise ? -i : i) / n;
        out.push_back(centre + radius * glm::dvec2{std::cos(a), std::sin(a)});
    }
    return out;
}

std::vector<glm::dvec2> rect(glm::dvec2 lo, glm::dvec2 hi, bool clockwise) {
    std::vector<glm::dvec2> r = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    if (clockwise) std::swap(r[1], r[3]);
    return r;
}

std::vector<Face> faces() {
    std::vector<Face> all;
    // A comb: many reflex corners.
    std::vector<glm::dvec2> comb = {{0, 0}, {10, 0}, {10, 3}};
    for (int i = 9; i >= 1; --i)
        comb.insert(comb.end(),
                    {{i + 0.5, 3}, {i + 0.5, 1}, {static_cast<double>(i), 1}, {static_cast<double>(i), 3}});
    comb.push_back({0, 3});
    all.push_back({"comb", {comb}});
    // A star.
    std::vector<glm::dvec2> star;
    for (int i = 0; i < 14; ++i) {
        const double a = std::numbers::pi * i / 7.0;
        star.push_back((i % 2 == 0 ? 2.0 : 0.7) * glm::dvec2{std::cos(a), std::sin(a)});
    }
    all.push_back({"star", {star}});
    // A square with points along its sides (a cut through a grid) and one point repeated.
    std::vector<glm::dvec2> sides;
    for (int i = 0; i < 4; ++i) sides.push_back({i * 0.25, 0.0});
    for (int i = 0; i < 4; ++i) sides.push_back({1.0, i * 0.25});
    sides.push_back({1.0, 1.0});
    for (int i = 0; i < 4; ++i) sides.push_back({1.0 - i * 0.25, 1.0});
    for (int i = 0; i < 4; ++i) sides.push_back({0.0, 1.0 - i * 0.25});
    all.push_back({"collinear and repeated", {sides}});
    all.push_back({"ring", {ring(40, 2.0, {0, 0}, false), ring(24, 1.0, {0.1, -0.2}, true)}});
    all.push_back({"two holes side by side",
                   {rect({0, 0}, {10, 4}, false), rect({1, 1}, {4, 3}, true), rect({6, 1}, {9, 3}, true)}});
    // Holes stacked along the bridge ray: the left hole's bridge must not cross the right one.
    all.push_back({"holes in a row",
                   {rect({0, 0}, {12, 4}, false), rect({1, 1}, {3, 3}, true), rect({5, 1.5}, {7, 2.5}, true),
                    rect({9, 0.5}, {11, 3.5}, true)}});
    // A strip with points along its long sides and a small hole in the middle: the bridge from the hole
    // runs far along the strip, a diagonal the flips must replace.
    std::vector<glm::dvec2> strip;
    for (int i = 0; i <= 12; ++i) strip.push_back({i, 0.0});
    for (int i = 12; i >= 0; --i) strip.push_back({i, 2.0});
    all.push_back({"strip with a hole", {strip, rect({5.5, 0.8}, {6.5, 1.2}, true)}});
    // A U-shaped outline with a hole in each arm.
    all.push_back({"U with holes",
                   {{{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}},
                    rect({0.5, 3}, {1.5, 5}, true),
                    rect({4.5, 3}, {5.5, 5}, true)}});
    return all;
}

// Checks coverage and closure; returns the triangles' total area.
double expectClosed(const std::vector<glm::dvec2>& points, const std::vector<std::uint32_t>& ids,
                    const std::vector<std::uint32_t>& starts, const std::vector<std::uint32_t>& tris,
                    bool requireUpright) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    double area = 0.0;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const double a = cross(points[tris[t]], points[tris[t + 1]], points[tris[t + 2]]) / 2.0;
        if (requireUpright) {
            EXPECT_GE(a, -1e-12) << "triangle " << t / 3 << " is turned over";
        }
        area += a;
        for (std::size_t k = 0; k < 3; ++k) ++edges[{tris[t + k], tris[t + (k + 1) % 3]}];
    }
    // Loop edges once each, in loop direction; remove them and the rest must pair up.
    for (std::size_t l = 0; l + 1 < starts.size(); ++l) {
        for (std::uint32_t i = starts[l]; i < starts[l + 1]; ++i) {
            const std::uint32_t next = i + 1 == starts[l + 1] ? starts[l] : i + 1;
            auto it = edges.find({ids[i], ids[next]});
            if (it == edges.end()) {
                ADD_FAILURE() << "loop edge " << ids[i] << "->" << ids[next] << " is not covered";
                continue;
            }
            EXPECT_EQ(it->second, 1);
            edges.erase(it);
        }
    }
    for (const auto& [edge, n] : edges) {
        if (edge.first == edge.second) continue;
        const auto reverse = edges.find({edge.second, edge.first});
        EXPECT_TRUE(reverse != edges.end() && reverse->second == n)
            << "inner edge " << edge.first << "->" << edge.second << " is unmatched";
    }
    return area;
}

void flatten(const Face& face, std::vector<glm::dvec2>& points, std::vector<std::uint32_t>& ids,
             std::vector<std::uint32_t>& starts, double& area) {
    starts.assign(1, 0);
    area = 0.0;
    for (const auto& loop : face.loops) {
        for (std::size_t i = 0; i < loop.size(); ++i) {
            // Repeated positions keep their own ids, as distinct cut points at one place would.
            ids.push_back(static_cast<std::uint32_t>(points.size()));
            points.push_back(loop[i]);
            const glm::dvec2 a = loop[i], b = loop[(i + 1) % loop.size()];
            area += (a.x * b.y - a.y * b.x) / 2.0;
        }
        starts.push_back(static_cast<std::uint32_t>(ids.size()));
    }
}

// A face flattened into the triangulator's input, and what it made of it.
struct Triangulated {
    std::vector<glm::dvec2> points;
    std::vector<std::uint32_t> ids, starts, tris;
    double area = 0.0;
    CapTriangulator::Outcome outcome{};
};

Triangulated triangulated(CapTriangulator& triangulator, const Face& face) {
    Triangulated t;
    flatten(face, t.points, t.ids, t.starts, t.area);
    t.outcome = triangulator.triangulate(t.points, t.ids, t.starts, t.tris);
    return t;
}

TEST(CapTriangulator, ConcaveFacesAndHolesAreCoveredExactly) {
    CapTriangulator triangulator;
    for (const Face& face : faces()) {
        SCOPED_TRACE(face.name);
        const auto [points, ids, starts, tris, area, outcome] = triangulated(triangulator, face);
        EXPECT_EQ(outcome, CapTriangulator::Outcome::Exact);
        // n + 2h - 2 triangles: every point kept, two extra corners per bridge.
        EXPECT_EQ(tris.size() / 3, ids.size() + 2 * (starts.size() - 2) - 2);
        EXPECT_NEAR(expectClosed(points, ids, starts, tris, true), area, 1e-9 * std::abs(area));
    }
}

double smallestAngle(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    auto at = [](glm::dvec2 p, glm::dvec2 q, glm::dvec2 r) {
        const glm::dvec2 u = q - p, v = r - p;
        return std::atan2(std::abs(u.x * v.y - u.y * v.x), glm::dot(u, v)) * 180.0 / std::numbers::pi;
    };
    return std::min({at(a, b, c), at(b, c, a), at(c, a, b)});
}

// Outlines with many points in a row (a cut along a grid) give ear clipping long slivers; the cap keeps the
// smallest angle the outline allows.
TEST(CapTriangulator, SmallestAngleIsWhatTheOutlineAllows) {
    struct Case {
        std::string name;
        std::vector<glm::dvec2> outline;
        double minDegrees;
    };
    std::vector<glm::dvec2> strip;  // 12 x 1, a point every unit along both long sides
    for (int i = 0; i <= 12; ++i) strip.push_back({i, 0.0});
    for (int i = 12; i >= 0; --i) strip.push_back({i, 1.0});
    std::vector<glm::dvec2> square;  // 4 x 4, points every unit along every side
    for (int i = 0; i < 4; ++i) square.push_back({i, 0.0});
    for (int i = 0; i < 4; ++i) square.push_back({4.0, i});
    for (int i = 4; i > 0; --i) square.push_back({i, 4.0});
    for (int i = 4; i > 0; --i) square.push_back({0.0, i});
    const std::vector<Case> cases = {{"strip", strip, 44.9}, {"square", square, 18.4}};
    CapTriangulator triangulator;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [points, ids, starts, tris, area, outcome] = triangulated(triangulator, {c.name, {c.outline}});
        ASSERT_EQ(outcome, CapTriangulator::Outcome::Exact);
        EXPECT_NEAR(expectClosed(points, ids, starts, tris, true), area, 1e-9 * area);
        double worst = 180.0;
        for (std::size_t t = 0; t < tris.size(); t += 3)
            worst = std::min(worst, smallestAngle(points[tris[t]], points[tris[t + 1]], points[tris[t + 2]]));
        EXPECT_GE(worst, c.minDegrees);
    }
}

double smallestSine2(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) {
    const double twice = cross(a, b, c);
    if (!(twice > 0.0)) return twice < 0.0 ? -1.0 : 0.0;
    const double l0 = glm::dot(b - a, b - a), l1 = glm::dot(c - b, c - b), l2 = glm::dot(a - c, a - c);
    return twice * twice * std::min({l0, l1, l2}) / (l0 * l1 * l2);
}

// No inner edge is left whose other diagonal would give both of its triangles a clearly larger smallest
// angle, bridges between holes and the outline included: every inner edge took part in the flips.
TEST(CapTriangulator, NoInnerEdgeIsWorthFlipping) {
    CapTriangulator triangulator;
    for (const Face& face : faces()) {
        SCOPED_TRACE(face.name);
        const auto [points, ids, starts, tris, area, outcome] = triangulated(triangulator, face);
        ASSERT_EQ(outcome, CapTriangulator::Outcome::Exact);
        // Directed edge -> the corner opposite it.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::uint32_t, std::size_t>> opposite;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            for (std::size_t k = 0; k < 3; ++k)
                opposite[{tris[t + k], tris[t + (k + 1) % 3]}] = {tris[t + (k + 2) % 3], t};
        }
        for (const auto& [edge, across] : opposite) {
            const auto other = opposite.find({edge.second, edge.first});
            if (other == opposite.end() || edge.first > edge.second) continue;
            const glm::dvec2 a = points[edge.first], b = points[edge.second];
            const glm::dvec2 c = points[across.first], d = points[other->second.first];
            const double worse = std::min(smallestSine2(a, b, c), smallestSine2(b, a, d));
            const double q1 = smallestSine2(a, d, c), q2 = smallestSine2(d, b, c);
            EXPECT_FALSE(q1 > 1.1 * worse + 1e-300 && q2 > 1.1 * worse + 1e-300)
                << "edge " << edge.first << "-" << edge.second << " would flip";
        }
    }
}

TEST(CapTriangulator, HopelessFacesFallBackToClosedFans) {
    // A bow tie crosses itself; a "hole" lying outside its outer loop cannot be bridged.
    const std::vector<Face> bad = {
        {"bow tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}},
        {"hole outside", {rect({0, 0}, {1, 1}, false), rect({3, 0}, {4, 1}, true)}},
    };
    CapTriangulator triangulator;
    for (const Face& face : bad) {
        SCOPED_TRACE(face.name);
        const auto [points, ids, starts, tris, area, outcome] = triangulated(triangulator, face);
        EXPECT_EQ(outcome, CapTriangulator::Outcome::Fanned);
        // Still closed against the loops, and the signed area is still the polygon's.
        EXPECT_NEAR(expectClosed(points, ids, starts, tris, false), area, 1e-12);
    }
}

}  // namespace
}  // namespace rb
