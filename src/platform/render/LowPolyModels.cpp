/*
 * Assembles the enemies, sword, projectiles and key from boxes, prisms, spheres and stars, each
 * put in place by a matrix and given one colour. Boxes are placed by their centre with half sizes,
 * prisms by their base, from which they rise along their own Y axis. Each enemy starts from a
 * shared body without a right arm, and its case adds that arm, the weapon and any headgear. Parts
 * overlap slightly or meet end to end, so moving one usually means moving its neighbours.
 */
#include "platform/render/LowPolyModels.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

namespace rb {
namespace {

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}
// The turn applies before the move, so a part rotates about its own origin and that origin still
// lands on p.
glm::mat4 turned(glm::vec3 p, float degrees, glm::vec3 axis) {
    return glm::rotate(at(p), glm::radians(degrees), axis);
}

// Legs, hips, torso, head and the left arm; the right arm is left to each kind.
void body(MeshBuilder& b, glm::vec4 cloth) {
    // A darker shade of the cloth for the legs; the last factor of 1 leaves alpha alone.
    const glm::vec4 dark = cloth * glm::vec4(0.55f, 0.55f, 0.6f, 1.0f);
    // Centre and half height are both 0.42, so the legs stand on y = 0 and end at 0.84, where the
    // torso begins.
    b.box(at({-0.16f, 0.42f, 0.0f}), {0.11f, 0.42f, 0.12f}, dark);
    b.box(at({0.16f, 0.42f, 0.0f}), {0.11f, 0.42f, 0.12f}, dark);
    b.prism(at({0.0f, 0.84f, 0.0f}), 6, 0.34f, 0.42f, 0.62f, cloth);
    // The neck spans 1.44 to 1.54 and bridges the torso's top at 0.84 + 0.62 = 1.46 and the head,
    // whose lowest point is also 1.46.
    b.box(at({0.0f, 1.49f, 0.0f}), {0.12f, 0.05f, 0.12f}, palette::kSkin);
    b.icosphere(at({0.0f, 1.66f, 0.0f}), 0.2f, 1, palette::kSkin);
    b.box(turned({-0.5f, 1.2f, 0.05f}, 20.0f, {0, 0, 1}), {0.08f, 0.3f, 0.09f}, cloth);
}

}  // namespace

std::shared_ptr<const MeshData> makeEnemyModel(EnemyLook look) {
    MeshBuilder b;
    // There is no default, so a new look needs its own case or it adds no parts at all.
    switch (look) {
        case EnemyLook::Swordsman:
            body(b, palette::kSwordsman);
            // Arm, blade and crossguard share the -25 degree turn, which leans their upper ends
            // towards +X; they must change together. The blade's tip reaches about 2.05 + 0.5 *
            // cos 25 = 2.5, well above the head.
            b.box(turned({0.48f, 1.5f, 0.15f}, -25.0f, {0, 0, 1}), {0.08f, 0.3f, 0.09f}, palette::kSwordsman);
            b.box(turned({0.62f, 2.05f, 0.2f}, -25.0f, {0, 0, 1}), {0.04f, 0.5f, 0.015f}, palette::kShield);
            b.box(turned({0.55f, 1.6f, 0.2f}, -25.0f, {0, 0, 1}), {0.14f, 0.03f, 0.04f}, palette::kWeapon);
            b.prism(at({0.0f, 1.82f, 0.0f}), 5, 0.22f, 0.0f, 0.25f, palette::kSwordsman);  // pointed helmet
            break;
        case EnemyLook::ShieldBearer:
            body(b, palette::kShieldBearer);
            b.box(turned({0.45f, 1.2f, 0.15f}, -10.0f, {0, 0, 1}), {0.08f, 0.3f, 0.09f},
                  palette::kShieldBearer);
            b.box(at({0.05f, 1.0f, 0.42f}), {0.42f, 0.62f, 0.05f}, palette::kShield);
            // The boss reaches from z = 0.45 to 0.51, so it is sunk into the shield, whose front
            // is at 0.47, and stands out by 0.04.
            b.box(at({0.05f, 1.0f, 0.48f}), {0.12f, 0.12f, 0.03f}, palette::kShieldBearer);
            b.box(at({0.0f, 1.78f, 0.0f}), {0.22f, 0.08f, 0.22f}, palette::kShield);  // flat helm
            break;
        case EnemyLook::Gunman:
            body(b, palette::kGunman);
            // A quarter turn about X lays the arm's length along Z, from 0 to 0.6; the pistol
            // starts at 0.5 and so overlaps the hand.
            b.box(turned({0.4f, 1.3f, 0.3f}, 90.0f, {1, 0, 0}), {0.08f, 0.3f, 0.09f}, palette::kGunman);
            b.box(at({0.4f, 1.36f, 0.7f}), {0.05f, 0.08f, 0.2f}, palette::kWeapon);
            b.box(at({0.0f, 1.86f, 0.0f}), {0.24f, 0.03f, 0.24f}, palette::kWeapon);  // wide hat
            b.prism(at({0.0f, 1.86f, 0.0f}), 6, 0.14f, 0.12f, 0.14f, palette::kWeapon);
            break;
        case EnemyLook::Bazooka:
            body(b, palette::kBazooka);
            b.box(turned({0.45f, 1.3f, 0.1f}, 60.0f, {1, 0, 0}), {0.08f, 0.28f, 0.09f}, palette::kBazooka);
            // The quarter turn makes the tube run forward from z = -0.55 to 0.65, where the wider
            // muzzle ring takes over.
            b.prism(turned({0.32f, 1.55f, -0.55f}, 90.0f, {1, 0, 0}), 8, 0.11f, 0.11f, 1.2f,
                    palette::kWeapon);
            b.prism(turned({0.32f, 1.55f, 0.65f}, 90.0f, {1, 0, 0}), 8, 0.15f, 0.15f, 0.1f, palette::kRocket);
            b.icosphere(at({0.0f, 1.72f, 0.0f}), 0.2f, 0, palette::kBazooka);  // round helmet
            break;
        case EnemyLook::ShurikenThrower:
            body(b, palette::kShurikenThrower);
            b.box(turned({0.5f, 1.55f, 0.1f}, -150.0f, {0, 0, 1}), {0.08f, 0.3f, 0.09f},
                  palette::kShurikenThrower);
            b.star(at({0.68f, 1.85f, 0.1f}), 4, 0.18f, 0.06f, 0.03f, palette::kShuriken);
            // Band and sash are a little wider than what they wrap, 0.21 against the head's 0.2
            // and 0.43 against the torso's 0.42, or they would be hidden inside.
            b.box(at({0.0f, 1.7f, 0.0f}), {0.21f, 0.045f, 0.21f}, palette::kNinjaBand);  // head band
            b.box(at({0.0f, 1.1f, 0.0f}), {0.43f, 0.05f, 0.43f}, palette::kNinjaBand);   // sash
            break;
    }
    return b.build();
}

std::shared_ptr<const MeshData> makeSwordModel(const palette::SwordSkinColors& skin) {
    MeshBuilder b;
    // Grip, guard, blade and tip follow one another up the Y axis: the grip ends at 0, the blade
    // spans 0.03 to 0.91 and the tip adds 0.29 to reach 1.2.
    b.prism(at({0.0f, -0.26f, 0.0f}), 6, 0.035f, 0.035f, 0.26f, skin.grip);
    b.icosphere(at({0.0f, -0.28f, 0.0f}), 0.05f, 0, skin.guard);
    b.box(at({0.0f, 0.0f, 0.0f}), {0.16f, 0.03f, 0.05f}, skin.guard);
    b.box(at({0.0f, 0.47f, 0.0f}), {0.05f, 0.44f, 0.012f}, skin.blade);
    // Tip: a flattened four-sided pyramid.
    b.prism(glm::scale(turned({0.0f, 0.91f, 0.0f}, 45.0f, {0, 1, 0}), {1.0f, 1.0f, 0.25f}), 4, 0.07f, 0.0f,
            0.29f, skin.blade);
    return b.build();
}

std::shared_ptr<const MeshData> makeBulletModel() {
    MeshBuilder b;
    // Laid along Z with the point forward: the case runs from -0.1 to 0.04 and the cone on to
    // 0.12.
    b.prism(turned({0.0f, 0.0f, -0.1f}, 90.0f, {1, 0, 0}), 6, 0.05f, 0.05f, 0.14f, palette::kBullet);
    b.prism(turned({0.0f, 0.0f, 0.04f}, 90.0f, {1, 0, 0}), 6, 0.05f, 0.0f, 0.08f, palette::kBullet);
    return b.build();
}

std::shared_ptr<const MeshData> makeRocketModel() {
    MeshBuilder b;
    b.prism(turned({0.0f, 0.0f, -0.3f}, 90.0f, {1, 0, 0}), 8, 0.09f, 0.09f, 0.45f, palette::kRocket);
    b.prism(turned({0.0f, 0.0f, 0.15f}, 90.0f, {1, 0, 0}), 8, 0.09f, 0.0f, 0.18f, palette::kShield);
    // Two crossed plates make four fins, each standing out 0.2 - 0.09 = 0.11 from the tube.
    b.box(at({0.0f, 0.0f, -0.28f}), {0.2f, 0.02f, 0.06f}, palette::kWeapon);
    b.box(at({0.0f, 0.0f, -0.28f}), {0.02f, 0.2f, 0.06f}, palette::kWeapon);
    return b.build();
}

std::shared_ptr<const MeshData> makeShurikenModel() {
    MeshBuilder b;
    b.star(glm::mat4(1.0f), 4, 0.2f, 0.06f, 0.03f, palette::kShuriken);
    return b.build();
}

std::shared_ptr<const MeshData> makeKeyModel() {
    MeshBuilder b;
    // The bow is a prism turned to face along Z; its lower edge, at about 0.1, overlaps the shaft,
    // which ends at 0.15.
    b.prism(turned({0.0f, 0.22f, 0.0f}, 90.0f, {1, 0, 0}), 8, 0.12f, 0.12f, 0.05f, palette::kKey);
    b.box(at({0.0f, -0.05f, 0.0f}), {0.03f, 0.2f, 0.025f}, palette::kKey);
    // Both teeth start at x = 0.01, inside the shaft's half width of 0.03, so no gap shows.
    b.box(at({0.06f, -0.18f, 0.0f}), {0.05f, 0.025f, 0.025f}, palette::kKey);
    b.box(at({0.05f, -0.08f, 0.0f}), {0.04f, 0.025f, 0.025f}, palette::kKey);
    return b.build();
}

}  // namespace rb
