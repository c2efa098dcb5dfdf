/*
 * Checks that an object carries a Collider; nullopt means it does, otherwise the text names `what`
 * as lacking one.
 */
#include "enemies/ZoneVolume.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace rb::zone {

std::optional<std::string> requireVolume(const GameObject& object, const char* what) {
    if (object.getComponent<Collider>()) return std::nullopt;
    return std::string(what) + " needs a trigger volume (Collider) on its own object";
}

}  // namespace rb::zone
