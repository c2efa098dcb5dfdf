// A debris hull's body: a core and a margin around it whose outer surface lies on the points' hull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <LinearMath/btConvexHullComputer.h>

#include "platform/physics/ConvexHull.h"
#include "platform/physics/bullet/ShapeBuilder.h"

namespace rb {
namespace {

float support(const std::vector<glm::vec3>& points, glm::vec3 direction) {
    float best = -1e30f;
    for (const glm::vec3& p : points) best = std::max(best, glm::dot(p, direction));
    return best;
}

// The outward normals of the faces of the points' hull.
std::vector<glm::vec3> faceNormals(const std::vector<glm::vec3>& points) {
    btConvexHullComputer hull;
    hull.compute(&points[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(points.size()), 0, 0);
    std::vector<glm::vec3> out;
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* e = &hull.edges[hull.faces[f]];
        const btVector3 a = hull.vertices[e->getSourceVertex()];
        const btVector3 b = hull.vertices[e->getTargetVertex()];
        const btVector3 c = hull.vertices[e->getNextEdgeOfFace()->getTargetVertex()];
        const btVector3 n = (b - a).cross(c - b).normalized();
        out.push_back({n.x(), n.y(), n.z()});
    }
    return out;
}

std::vector<glm::vec3> halfEllipsoid(int count, glm::vec3 size) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < count; ++i) {
        const float y = static_cast<float>(i) / static_cast<float>(count - 1);
        const float r = std::sqrt(1.0f - y * y);
        const float a = 2.399963f * static_cast<float>(i);
        out.push_back(size * glm::vec3(r * std::cos(a), y, r * std::sin(a)));
    }
    return out;
}

std::vector<glm::vec3> box(glm::vec3 lo, glm::vec3 hi) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < 8; ++i)
        out.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    return out;
}

// Along every face normal of the points' hull the core plus the margin reaches the face, and in no
// direction does it stick out past the points; a thin piece gets a smaller margin, a flat one a thin
// margin round its exact hull.
TEST(DebrisHull, OuterSurfaceLiesOnThePointsHull) {
    struct Case {
        std::string name;
        std::vector<glm::vec3> points;
        float margin;  // expected; 0: a quarter of the way from the centroid to the nearest face
    };
    const Case cases[] = {
        {"box", box({2, 0, -1}, {4, 1, 1}), ShapeBuilder::kMargin},
        {"half ellipsoid", halfEllipsoid(42, {0.4f, 0.25f, 0.6f}), 0.0f},
        {"few points", halfEllipsoid(12, {1.0f, 0.5f, 0.7f}), ShapeBuilder::kMargin},
        {"sliver", box({0, 0, 0}, {1, 0.08f, 0.5f}), 0.25f * 0.04f},
        {"flat", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, 0.005f},
    };
    for (const Case& c : cases) {
        const PreparedHull hull = prepareConvexHull(c.points, glm::vec3(1.0f));
        if (c.margin > 0) {
            EXPECT_NEAR(hull.margin, c.margin, 1e-5f) << c.name;
        }
        EXPECT_LE(hull.margin, ShapeBuilder::kMargin) << c.name;
        EXPECT_LE(hull.corners.size(), c.points.size()) << c.name;
        std::vector<glm::vec3> core;
        for (const glm::vec3& p : hull.corners) core.push_back(p + hull.centroid);
        // A flat hull is the exact one, thickened by its thin margin.
        const bool flat = c.name == "flat";
        const float tolerance = flat ? hull.margin + 1e-5f : 0.05f * hull.margin + 1e-5f;
        if (!flat) {
            for (const glm::vec3& n : faceNormals(c.points))
                EXPECT_NEAR(support(core, n) + hull.margin, support(c.points, n), tolerance) << c.name;
        }
        for (int i = 0; i < 500; ++i) {
            const float z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 500.0f;
            const float a = 2.399963f * static_cast<float>(i);
            const float r = std::sqrt(1.0f - z * z);
            const glm::vec3 u(r * std::cos(a), r * std::sin(a), z);
            EXPECT_LE(support(core, u) + hull.margin, support(c.points, u) + tolerance) << c.name;
        }
    }
}

}  // namespace
}  // namespace rb
