#pragma once

#include <optional>
#include <string>

namespace rb {

class GameObject;

namespace zone {

// Scene requirement of the zones and projectiles: a trigger volume on the object itself.
std::optional<std::string> requireVolume(const GameObject& object, const char* what);

}  // namespace zone
}  // namespace rb
