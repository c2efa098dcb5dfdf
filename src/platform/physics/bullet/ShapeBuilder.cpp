#include "platform/physics/bullet/ShapeBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "platform/physics/ConvexHull.h"
#include "platform/physics/bullet/BulletMath.h"

namespace rb {

namespace {

float extent(float v) {
    return std::max(std::abs(v), ShapeBuilder::kMinExtent);
}

glm::vec3 absScale(glm::vec3 s) {
    return glm::vec3(extent(s.x), extent(s.y), extent(s.z));
}

// Centroid of the solid hull, from a fan of tetrahedra over its faces; a flat hull (no volume) falls back
// to the mean of its corners.
btVector3 hullCentroid(const btConvexHullComputer& hull) {
    const int count = hull.vertices.size();
    btVector3 mean(0, 0, 0);
    for (int i = 0; i < count; ++i) mean += hull.vertices[i];
    mean /= static_cast<btScalar>(count);

    btScalar volume = 0;
    btVector3 weighted(0, 0, 0);
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& a = hull.vertices[first->getSourceVertex()];
        const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
        for (; e->getNextEdgeOfFace() != first; e = e->getNextEdgeOfFace()) {
            const btVector3& b = hull.vertices[e->getSourceVertex()];
            const btVector3& c = hull.vertices[e->getTargetVertex()];
            const btScalar v = (a - mean).dot((b - mean).cross(c - mean)) / 6;
            volume += v;
            weighted += v * (mean + a + b + c) / 4;
        }
    }
    const btScalar tiny = 1e-9f;
    return std::abs(volume) > tiny ? weighted / volume : mean;
}

}  // namespace

BuiltShape ShapeBuilder::build(const ShapeDesc& desc, glm::vec3 scale) {
    switch (desc.kind) {
        case ShapeKind::Box:
            return box(desc, scale);
        case ShapeKind::Sphere:
            return sphere(desc, scale);
        case ShapeKind::Capsule:
            return capsule(desc, scale);
        case ShapeKind::ConvexHull:
            return convexHull(desc, scale);
    }
    assert(false && "unknown ShapeKind");
    return {};
}

BuiltShape ShapeBuilder::box(const ShapeDesc& desc, glm::vec3 scale) {
    const glm::vec3 half = 0.5f * absScale(desc.size * scale);
    auto shape = std::make_unique<btBoxShape>(toBt(half));
    // The box keeps its outer size whatever the margin; a thin box gets a margin it can hold.
    shape->setMargin(std::min(kMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return BuiltShape{std::move(shape), toBt(desc.centre * scale)};
}

BuiltShape ShapeBuilder::sphere(const ShapeDesc& desc, glm::vec3 scale) {
    const glm::vec3 s = absScale(scale);
    const float radius = extent(desc.radius * std::max({s.x, s.y, s.z}));
    return BuiltShape{std::make_unique<btSphereShape>(radius), toBt(desc.centre * scale)};
}

BuiltShape ShapeBuilder::capsule(const ShapeDesc& desc, glm::vec3 scale) {
    assert(desc.axis >= 0 && desc.axis <= 2 && "capsule axis must be 0 (x), 1 (y) or 2 (z)");
    const glm::vec3 s = absScale(scale);
    const int axis = desc.axis;
    const float cross = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = extent(desc.radius * cross);
    const float cylinder = std::max(0.0f, std::abs(desc.height) * s[axis] - 2.0f * radius);
    std::unique_ptr<btCollisionShape> shape;
    if (axis == 0) {
        shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
    } else if (axis == 1) {
        shape = std::make_unique<btCapsuleShape>(radius, cylinder);
    } else {
        shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    }
    return BuiltShape{std::move(shape), toBt(desc.centre * scale)};
}

BuiltShape ShapeBuilder::convexHull(const ShapeDesc& desc, glm::vec3 scale) {
    PreparedHull computed;
    const PreparedHull* hull = desc.prepared.get();
    if (hull == nullptr || hull->scale != scale) {
        computed = prepareConvexHull(desc.hullPoints, scale);
        hull = &computed;
    }
    auto shape = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : hull->corners) shape->addPoint(toBt(p), false);
    shape->setMargin(hull->margin);
    shape->recalcLocalAabb();
    return BuiltShape{std::move(shape), toBt(desc.centre * scale + hull->centroid)};
}

PreparedHull prepareConvexHull(std::span<const glm::vec3> points, glm::vec3 scale) {
    assert(!points.empty() && "a convex hull needs at least one point");
    std::vector<float> coords;
    coords.reserve(points.size() * 3);
    for (glm::vec3 p : points) {
        const glm::vec3 q = p * scale;
        coords.insert(coords.end(), {q.x, q.y, q.z});
    }
    const int count = static_cast<int>(points.size());
    const int stride = 3 * static_cast<int>(sizeof(float));

    // The margin is added around the hull, so the core is shrunk by it and the outer surface stays where
    // the points are. The centre of mass is the core's centroid (the even shell of margin around a convex
    // core moves it by a small fraction of the margin), which saves a second hull construction. A flat or
    // tiny hull cannot shrink; it keeps the exact hull with a thin margin as its thickness.
    btConvexHullComputer core;
    const btScalar shrunk = core.compute(coords.data(), stride, count, ShapeBuilder::kMargin, 0.25f);
    btConvexHullComputer exact;
    if (shrunk <= 0) exact.compute(coords.data(), stride, count, 0, 0);
    const btConvexHullComputer& used = shrunk > 0 ? core : exact;
    const btVector3 centroid = hullCentroid(used);
    const btScalar thinMargin = 0.005f;

    PreparedHull hull;
    hull.scale = scale;
    hull.corners.reserve(static_cast<std::size_t>(used.vertices.size()));
    for (int i = 0; i < used.vertices.size(); ++i) hull.corners.push_back(toGlm(used.vertices[i] - centroid));
    hull.centroid = toGlm(centroid);
    hull.margin = shrunk > 0 ? shrunk : thinMargin;
    return hull;
}

}  // namespace rb
