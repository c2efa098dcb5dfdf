#pragma once

namespace rb {

class Engine;
class GameObject;
class Transform;

namespace projectile {

// Copies a projectile template as a new root object at the spawn point's world position, facing the spawn
// point's forward direction with the world's up as the up reference, and switches the copy on (templates
// wait switched off in the scene).
GameObject& fire(Engine& engine, const GameObject& original, const Transform& spawnPoint);

}  // namespace projectile
}  // namespace rb
