#pragma once

// Yes/no overlap of two trigger shapes, without the contact points and penetration depth that Bullet's
// contact pair test works out. Included only by the Bullet backend's .cpp files (and its tests).

class btCollisionShape;
class btTransform;

namespace rb {

enum class Overlap { Apart, Touching, Unknown };

// Whether the two shapes, placed at their world transforms, touch or overlap. The shapes are judged as
// Bullet's contact pair test judges them, margins included: two spheres exactly, every other convex pair
// by its cores against the sum of the margins (so a box's edges and corners are rounded by its margin),
// a sphere and a box in closed form and the rest by GJK. Unknown for shapes that are not convex, or when
// GJK does not settle; the caller then asks Bullet's contact pair test.
Overlap testOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                    const btTransform& tb);

}  // namespace rb
