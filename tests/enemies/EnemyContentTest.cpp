#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "enemies/BazookaBullet.h"
#include "enemies/Bullet.h"
#include "enemies/Enemy.h"
#include "enemies/Shuriken.h"
#include "platform/mesh/MeshMeasure.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/slicer/Sliceable.h"
#include "run/CameraMovement.h"
#include "run/ComboSystem.h"
#include "run/SlowEffect.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Index of the root object holding `go`.
std::size_t rootIndex(const Engine& e, const GameObject& go) {
    const GameObject* r = &go;
    while (r->parent()) r = r->parent();
    const auto& roots = e.roots();
    return static_cast<std::size_t>(
        std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == r; }) -
        roots.begin());
}

template <class T>
std::vector<T*> everywhere(const Engine& e) {
    std::vector<T*> out;
    for (const auto& r : e.roots()) {
        for (T* t : r->getComponentsInChildren<T>(true)) out.push_back(t);
    }
    return out;
}

// Every enemy the levels place has a working scene layout: its body, slicer, zones and weapon or
// projectile template. Meshes are checked once each.
TEST(EnemyLevels, EveryPlacedEnemyHasAWorkingSceneLayout) {
    std::set<std::string> checkedMeshes;
    std::set<std::string> typesSeen;
    for (int level = 1; level <= 40; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
        ASSERT_EQ(engine->loadSceneNow(level), std::nullopt);
        EXPECT_NE(engine->findFirst<ComboSystem>(), nullptr);
        EXPECT_NE(engine->findFirst<SlowEffect>(), nullptr);
        const CameraMovement* rider = engine->findFirst<CameraMovement>();
        ASSERT_NE(rider, nullptr);

        const auto enemies = everywhere<Enemy>(*engine);
        std::size_t ranged = 0;
        for (const Enemy* enemy : enemies) {
            const GameObject& go = enemy->gameObject();
            SCOPED_TRACE(go.path());
            const std::string type = enemy->typeName();
            typesSeen.insert(type);
            const bool melee = type == "EnemySword" || type == "EnemySwordTen" || type == "EnemyShield";
            ranged += melee ? 0 : 1;
            EXPECT_EQ(go.tag(), "Enemy");
            // The rider's volume must be in the world before the zones: a zone that switches itself off
            // while receiving the contact first would keep the rider from seeing it.
            EXPECT_LT(rootIndex(*engine, rider->gameObject()), rootIndex(*engine, go));
            const MeshRenderer* body = go.getComponent<MeshRenderer>();
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(go.getComponent<Sliceable>()->target(), body);
            const GameObject& spot = *go.parent();
            EXPECT_EQ(spot.findChild("Slow")->tag(), "EnemySlow");
            EXPECT_EQ(spot.findChild("Fov")->tag(), "EnemyFov");
            // Everything the slicer may cut (weapons and projectile templates too) is closed.
            for (const MeshRenderer* r : spot.getComponentsInChildren<MeshRenderer>(true)) {
                if (!checkedMeshes.insert(r->meshName()).second) continue;
                EXPECT_TRUE(mesh::checkEdges(*r->mesh()).closed()) << r->meshName();
                if (r == body) {
                    EXPECT_GE(body->mesh()->triangleCount(), 1000u);
                    EXPECT_LE(body->mesh()->triangleCount(), 5000u);
                }
            }
            // Melee: a blade tagged "Enemy" that the controller's "Weapon" pivot swings.
            if (melee) {
                const GameObject* blade = go.findPath("Weapon/Blade");
                ASSERT_NE(blade, nullptr);
                EXPECT_EQ(blade->tag(), "Enemy");
                EXPECT_NE(blade->getComponent<Collider>(), nullptr);
            }
        }
        // Ranged: switched-off projectile templates, one per enemy, deadly by their tag.
        const std::size_t templates = everywhere<Bullet>(*engine).size() +
                                      everywhere<BazookaBullet>(*engine).size() +
                                      everywhere<Shuriken>(*engine).size();
        EXPECT_EQ(templates, ranged);
        for (const Bullet* b : everywhere<Bullet>(*engine)) {
            EXPECT_EQ(b->gameObject().tag(), "Enemy");
            EXPECT_EQ(b->gameObject().getComponent<Sliceable>()->target(),
                      b->gameObject().getComponent<MeshRenderer>());
        }
        for (const BazookaBullet* b : everywhere<BazookaBullet>(*engine)) {
            EXPECT_EQ(b->gameObject().tag(), "Enemy");
            EXPECT_EQ(b->gameObject().getComponent<Sliceable>()->target(),
                      b->gameObject().getComponent<MeshRenderer>());
        }
        for (const Shuriken* s : everywhere<Shuriken>(*engine)) EXPECT_EQ(s->gameObject().tag(), "Enemy");
    }
    EXPECT_EQ(typesSeen.size(), 6u);
}

}  // namespace
}  // namespace rb::test
