/*
 * Checks the yes/no overlap test for trigger shapes in two ways: against Bullet's contact pair
 * test on many random shapes and poses, and against hand-placed cases near the limits of touching.
 * Both go through overlaps(), which also fails the test when no definite answer comes back. Shapes
 * are made by ShapeBuilder, so the margins and rounding are the ones it gives them. Each case is
 * asked in both argument orders, because the answer must not depend on which shape comes first.
 */
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ShapeBuilder.h"
#include "platform/physics/bullet/TriggerOverlap.h"

namespace rb {
namespace {

// Bullet's full contact pair test, as triggers were judged before the yes/no test: touching when a
// contact point lies at or inside the surfaces.
class ContactPairReference {
  public:
    ContactPairReference() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {}

    bool touching(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                  const btTransform& tb) {
        // Temporary objects that are never added to the world: the pair test takes them directly,
        // so nothing is left for the next call.
        btCollisionObject oa, ob;
        oa.setCollisionShape(const_cast<btCollisionShape*>(&a));
        ob.setCollisionShape(const_cast<btCollisionShape*>(&b));
        oa.setWorldTransform(ta);
        ob.setWorldTransform(tb);
        struct Result : btCollisionWorld::ContactResultCallback {
            bool touching = false;
            btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                // A reported point can still have a gap, so only a distance of zero or less
                // counts. One such point is enough, and later points cannot take it back.
                if (p.getDistance() <= 0) touching = true;
                return 0;
            }
        } result;
        world_.contactPairTest(&oa, &ob, result);
        return result.touching;
    }

  private:
    // The order matters: the world is built from the three members above it and, being last, is
    // destroyed before them.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_;
};

bool overlaps(const BuiltShape& a, const btTransform& ta, const BuiltShape& b, const btTransform& tb) {
    const Overlap o = testOverlap(*a.shape, ta, *b.shape, tb);
    // Unknown would otherwise turn into "apart" below and pass unnoticed wherever apart is the
    // expected answer.
    EXPECT_NE(o, Overlap::Unknown);
    return o == Overlap::Touching;
}

ShapeDesc randomShape(std::mt19937& rng, int kind) {
    std::uniform_real_distribution<float> u(0.05f, 1.0f);
    ShapeDesc d;
    switch (kind) {
        case 0:
            d.kind = ShapeKind::Sphere;
            d.radius = u(rng);
            break;
        case 1:
            d.kind = ShapeKind::Box;
            d.size = {2 * u(rng), 2 * u(rng), rng() % 4 == 0 ? 0.03f : 2 * u(rng)};  // thin boxes too
            break;
        case 2:
            d.kind = ShapeKind::Capsule;
            d.radius = 0.5f * u(rng);
            // The height runs from tip to tip, so it starts from the two end caps and adds a
            // straight part of at least 0.1. A radius of 0.2 and a draw of 0.5 give 0.4 + 1 = 1.4.
            d.height = 2 * d.radius + 2 * u(rng);
            d.axis = static_cast<int>(rng() % 3);
            break;
        default: {
            d.kind = ShapeKind::ConvexHull;
            std::uniform_real_distribution<float> p(-0.6f, 0.6f);
            for (int i = 0; i < 14; ++i) d.hullPoints.push_back({p(rng), p(rng), p(rng)});
            break;
        }
    }
    return d;
}

btTransform randomPose(std::mt19937& rng, float spread) {
    std::uniform_real_distribution<float> p(-spread, spread), q(-1.0f, 1.0f);
    // Bullet takes x, y, z, w. The shift keeps w between 0.5 and 2.5, so the length is never near
    // zero and normalizing is well defined.
    btQuaternion r(q(rng), q(rng), q(rng), q(rng) + 1.5f);
    r.normalize();
    return btTransform(r, btVector3(p(rng), p(rng), p(rng)));
}

// Every pair of shape kinds at random poses: the yes/no test agrees with the contact pair test wherever
// the answer is clear (the same both with the second shape moved a millimetre nearer and farther).
TEST(TriggerOverlap, AgreesWithTheContactPairTestForEveryPairOfShapeKinds) {
    const char* names[] = {"sphere", "box", "capsule", "hull"};
    ContactPairReference reference;
    // A fixed seed repeats the same cases on each run, so the case number in a failure message can
    // be found again.
    std::mt19937 rng(20261224);
    for (int ka = 0; ka < 4; ++ka) {
        // Starts at ka, which gives ten unordered pairs; the swapped order is asked for inside the
        // loop.
        for (int kb = ka; kb < 4; ++kb) {
            int touching = 0, apart = 0;
            for (int n = 0; n < 1500; ++n) {
                const BuiltShape a = ShapeBuilder::build(randomShape(rng, ka), glm::vec3(1.0f));
                const BuiltShape b = ShapeBuilder::build(randomShape(rng, kb), glm::vec3(1.0f));
                const btTransform ta = randomPose(rng, 0.3f);
                // The second shape is spread wider than the first, so that a pair gets a good
                // share of both touching and separate cases.
                const btTransform tb = randomPose(rng, 1.2f);
                btVector3 away = tb.getOrigin() - ta.getOrigin();
                // The direction between the origins is undefined when they coincide, so any fixed
                // axis serves; 1e-8 is a squared length, that is 0.0001 units.
                away = away.length2() > 1e-8f ? away.normalized() : btVector3(1, 0, 0);
                btTransform nearer = tb, farther = tb;
                nearer.getOrigin() -= 0.001f * away;
                farther.getOrigin() += 0.001f * away;
                const bool expected = reference.touching(*a.shape, ta, *b.shape, tb);
                // The reference must give one answer at all three places. A case that flips within
                // a millimetre is left out of the tallies too, so changing the size ranges or
                // spreads can make the minimum counts below fail.
                if (reference.touching(*a.shape, ta, *b.shape, nearer) != expected ||
                    reference.touching(*a.shape, ta, *b.shape, farther) != expected) {
                    continue;  // on the boundary: either answer is right
                }
                ASSERT_EQ(overlaps(a, ta, b, tb), expected)
                    << names[ka] << " and " << names[kb] << ", case " << n;
                ASSERT_EQ(overlaps(b, tb, a, ta), expected)
                    << names[kb] << " and " << names[ka] << ", case " << n;
                (expected ? touching : apart) += 1;
            }
            // Both answers were exercised, each many times.
            EXPECT_GT(touching, 150) << names[ka] << " and " << names[kb];
            EXPECT_GT(apart, 150) << names[ka] << " and " << names[kb];
        }
    }
}

// Cases chosen where a different judgement of shapes would show: box corners and edges (rounded by the
// margin, not sharp), a sphere at a box corner, shapes wholly inside a big zone (no depth is needed to
// say yes), and faces a millimetre either side of touching.
TEST(TriggerOverlap, CornersContainmentAndExactTouches) {
    auto box = [](glm::vec3 size) {
        ShapeDesc d;
        d.kind = ShapeKind::Box;
        d.size = size;
        return ShapeBuilder::build(d, glm::vec3(1.0f));
    };
    auto sphere = [](float r) {
        ShapeDesc d;
        d.kind = ShapeKind::Sphere;
        d.radius = r;
        return ShapeBuilder::build(d, glm::vec3(1.0f));
    };
    auto hull = [] {
        ShapeDesc d;
        d.kind = ShapeKind::ConvexHull;
        d.hullPoints = {{0, 0, 0}, {0.4f, 0, 0}, {0, 0.4f, 0}, {0, 0, 0.4f}, {0.3f, 0.3f, 0.3f}};
        return ShapeBuilder::build(d, glm::vec3(1.0f));
    };
    const btTransform origin = btTransform::getIdentity();
    auto at = [](btVector3 p) { return btTransform(btQuaternion::getIdentity(), p); };
    // These locals own the shapes; the cases hold only references to them, so they must outlive
    // the table.
    const BuiltShape unit = box({1, 1, 1}), zone = box({20, 4, 20}), ball = sphere(0.1f), piece = hull();
    struct Case {
        const char* label;
        const BuiltShape& a;
        const BuiltShape& b;
        btTransform tb;
        bool touching;
    };
    // Two corners rounded with radius r meet once the overlap per axis exceeds 2r(1 - 1/sqrt(3)),
    // about 0.85r; 30 and 45 mm lie on either side for r between about 36 and 53 mm. The turned
    // box reaches 0.707 sideways, so 0.5 + 0.707 - 1.2 leaves 7 mm. The ball at 0.55 is 0.05 *
    // sqrt(3) = 0.087 from the sharp corner, within its radius of 0.1. The low hull's top is at
    // -2.5 + 0.4 = -2.1, under the zone's bottom at -2.
    const Case cases[] = {
        {"sharp box corners would overlap by 30 mm on each axis: rounded, they do not", unit, unit,
         at({0.97f, 0.97f, 0.97f}), false},
        {"box corners overlapping by 45 mm on each axis", unit, unit, at({0.955f, 0.955f, 0.955f}), true},
        {"box faces 1 mm into each other", unit, unit, at({0.999f, 0.3f, 0.0f}), true},
        {"box faces 1 mm apart", unit, unit, at({1.001f, 0.3f, 0.0f}), false},
        {"box turned 45 degrees: a sharp edge would reach 7 mm into the face, the rounded one not", unit,
         unit, btTransform(btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4), btVector3(1.2f, 0, 0)), false},
        {"box turned 45 degrees, edge well into the face", unit, unit,
         btTransform(btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4), btVector3(1.15f, 0, 0)), true},
        {"sphere at a box corner, inside the sharp corner but off the rounded one", unit, ball,
         at({0.55f, 0.55f, 0.55f}), false},
        {"sphere at a box face", unit, ball, at({0.59f, 0, 0}), true},
        {"small box wholly inside a zone", zone, unit, at({1, 0, 1}), true},
        {"sphere wholly inside a zone", zone, ball, at({-3, 1, 2}), true},
        {"debris hull wholly inside a zone", zone, piece, at({2, -1, 3}), true},
        {"debris hull below a zone", zone, piece, at({2, -2.5f, 3}), false},
    };
    for (const Case& c : cases) {
        // These checks do not stop the loop, so one run names all the failing cases by label.
        EXPECT_EQ(overlaps(c.a, origin, c.b, c.tb), c.touching) << c.label;
        EXPECT_EQ(overlaps(c.b, c.tb, c.a, origin), c.touching) << c.label << " (swapped)";
    }
}

}  // namespace
}  // namespace rb
