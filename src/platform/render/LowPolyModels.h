#pragma once

#include <memory>

#include "platform/render/MeshData.h"
#include "platform/render/Palette.h"

namespace rb {

enum class EnemyLook { Swordsman, ShieldBearer, Gunman, Bazooka, ShurikenThrower };

// The game's stock models, built from MeshBuilder primitives in the palette's colours. Enemies stand on
// y = 0, about 1.8 units tall, facing +Z; each kind has its own hue and a silhouette its weapon makes
// recognisable (sword raised, tower shield, pistol arm, tube on the shoulder, star in hand).
// The sword's grip is at the origin with the blade along +Y, its flat in the XY plane, 1.2 units long.
std::shared_ptr<const MeshData> makeEnemyModel(EnemyLook look);
std::shared_ptr<const MeshData> makeSwordModel(const palette::SwordSkinColors& skin);
std::shared_ptr<const MeshData> makeBulletModel();
std::shared_ptr<const MeshData> makeRocketModel();
std::shared_ptr<const MeshData> makeShurikenModel();
std::shared_ptr<const MeshData> makeKeyModel();

}  // namespace rb
