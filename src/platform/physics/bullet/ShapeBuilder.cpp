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

namespace {

// The plane of one of the hull's faces, facing out: unit normal and offset (n . x = offset on the face).
// A face too small to have a direction has none.
struct FacePlane {
    btVector3 normal{0, 0, 0};
    btScalar offset = 0;
    bool valid = false;
};

std::vector<FacePlane> facePlanes(const btConvexHullComputer& hull, const btVector3& inside) {
    std::vector<FacePlane> planes;
    planes.reserve(static_cast<std::size_t>(hull.faces.size()));
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        btVector3 normal(0, 0, 0);  // Newell's sum: twice the area along the normal, for any planar n-gon
        btVector3 centre(0, 0, 0);
        int corners = 0;
        const btConvexHullComputer::Edge* e = first;
        do {
            const btVector3& a = hull.vertices[e->getSourceVertex()];
            normal += a.cross(hull.vertices[e->getTargetVertex()]);
            centre += a;
            ++corners;
            e = e->getNextEdgeOfFace();
        } while (e != first);
        const btScalar length = normal.length();
        if (length <= SIMD_EPSILON) {
            planes.push_back({});
            continue;
        }
        normal /= length;
        centre /= static_cast<btScalar>(corners);
        if (normal.dot(centre - inside) < 0) normal = -normal;
        planes.push_back({normal, normal.dot(centre), true});
    }
    return planes;
}

// Each corner of the hull moved in so that the faces it lies on move in by `amount`: exact where three
// faces meet. Where more do, a least-squares step is then projected back behind any of its faces' moved
// planes it went past, so the core never reaches out of the hull less the margin.
std::vector<btVector3> shrinkCorners(const btConvexHullComputer& hull, const std::vector<FacePlane>& planes,
                                     btScalar amount) {
    const auto count = static_cast<std::size_t>(hull.vertices.size());
    std::vector<std::vector<int>> facesOf(count);
    for (int f = 0; f < hull.faces.size(); ++f) {
        if (!planes[static_cast<std::size_t>(f)].valid) continue;
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* e = first;
        do {
            facesOf[static_cast<std::size_t>(e->getSourceVertex())].push_back(f);
            e = e->getNextEdgeOfFace();
        } while (e != first);
    }
    // The least-squares step minimises the sum over the corner's faces of (n . step + amount)^2, with a
    // little weight on its length so that faces that are nearly one plane cannot send it far along them.
    const btScalar damping = 1e-3f;
    constexpr int kProjectionRounds = 16;
    std::vector<btVector3> out;
    out.reserve(count);
    for (std::size_t v = 0; v < count; ++v) {
        btMatrix3x3 outer(damping, 0, 0, 0, damping, 0, 0, 0, damping);
        btVector3 normals(0, 0, 0);
        for (int f : facesOf[v]) {
            const btVector3& n = planes[static_cast<std::size_t>(f)].normal;
            outer =
                outer + btMatrix3x3(n.x() * n.x(), n.x() * n.y(), n.x() * n.z(), n.y() * n.x(), n.y() * n.y(),
                                    n.y() * n.z(), n.z() * n.x(), n.z() * n.y(), n.z() * n.z());
            normals += n;
        }
        btVector3 x = hull.vertices[static_cast<int>(v)] + outer.inverse() * (-amount * normals);
        for (int round = 0; round < kProjectionRounds; ++round) {
            bool inside = true;
            for (int f : facesOf[v]) {
                const FacePlane& p = planes[static_cast<std::size_t>(f)];
                const btScalar past = p.normal.dot(x) - (p.offset - amount);
                if (past > 0) {
                    x -= past * p.normal;
                    inside = false;
                }
            }
            if (inside) break;
        }
        out.push_back(x);
    }
    return out;
}

}  // namespace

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

    // The margin is added around the hull, so the core is the hull with every face moved in by the margin
    // and the outer surface stays where the points are. The margin is at most a quarter of the distance
    // from the centroid to the nearest face. A flat or tiny hull cannot shrink; it keeps the exact hull
    // with a thin margin as its thickness. (Bullet's own shrink gives the same core, but at ten times
    // the cost and with about four times the corners, which every contact then walks.)
    btConvexHullComputer exact;
    exact.compute(coords.data(), stride, count, 0, 0);
    const btVector3 centroid = hullCentroid(exact);
    const std::vector<FacePlane> planes = facePlanes(exact, centroid);
    btScalar nearest = SIMD_INFINITY;
    int faces = 0;
    for (const FacePlane& p : planes) {
        if (!p.valid) continue;
        nearest = std::min(nearest, p.offset - p.normal.dot(centroid));
        ++faces;
    }
    const btScalar margin = faces >= 4 && nearest > 0 ? std::min(ShapeBuilder::kMargin, 0.25f * nearest) : 0;
    const btScalar thinMargin = 0.005f;

    PreparedHull hull;
    hull.scale = scale;
    hull.centroid = toGlm(centroid);
    if (margin > thinMargin) {
        for (const btVector3& c : shrinkCorners(exact, planes, margin))
            hull.corners.push_back(toGlm(c - centroid));
        hull.margin = margin;
    } else {
        for (int i = 0; i < exact.vertices.size(); ++i)
            hull.corners.push_back(toGlm(exact.vertices[i] - centroid));
        hull.margin = thinMargin;
    }
    return hull;
}

}  // namespace rb
