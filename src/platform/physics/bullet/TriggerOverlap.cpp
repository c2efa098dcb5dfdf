#include "platform/physics/bullet/TriggerOverlap.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btTransform.h>

namespace rb {
namespace {

Overlap judged(bool touching) {
    return touching ? Overlap::Touching : Overlap::Apart;
}

Overlap sphereSphere(const btSphereShape& a, const btTransform& ta, const btSphereShape& b,
                     const btTransform& tb) {
    const btScalar reach = a.getRadius() + b.getRadius();
    return judged((tb.getOrigin() - ta.getOrigin()).length2() <= reach * reach);
}

// The sphere against the box's core grown by the box's margin, as GJK would judge it, in closed form.
Overlap sphereBox(const btSphereShape& s, const btTransform& ts, const btBoxShape& b, const btTransform& tb) {
    const btVector3 centre = tb.invXform(ts.getOrigin());
    const btVector3& half = b.getHalfExtentsWithoutMargin();
    btVector3 closest = centre;
    closest.setMax(-half);
    closest.setMin(half);
    const btScalar reach = s.getRadius() + b.getMargin();
    return judged((centre - closest).length2() <= reach * reach);
}

// GJK on the cores (no margins); the shapes touch when the cores overlap or come within the margins.
// No penetration depth is worked out: a yes is all a trigger needs.
Overlap convexPair(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result)) {
        return judged(result.distance <= a.getMargin() + b.getMargin());
    }
    return result.status == btGjkEpaSolver2::sResults::Penetrating ? Overlap::Touching : Overlap::Unknown;
}

}  // namespace

Overlap testOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                    const btTransform& tb) {
    const int ka = a.getShapeType(), kb = b.getShapeType();
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        return sphereSphere(static_cast<const btSphereShape&>(a), ta, static_cast<const btSphereShape&>(b),
                            tb);
    }
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE) {
        return sphereBox(static_cast<const btSphereShape&>(a), ta, static_cast<const btBoxShape&>(b), tb);
    }
    if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        return sphereBox(static_cast<const btSphereShape&>(b), tb, static_cast<const btBoxShape&>(a), ta);
    }
    if (!a.isConvex() || !b.isConvex()) return Overlap::Unknown;
    return convexPair(static_cast<const btConvexShape&>(a), ta, static_cast<const btConvexShape&>(b), tb);
}

}  // namespace rb
