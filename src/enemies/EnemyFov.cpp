#include "enemies/EnemyFov.h"

#include "enemies/ZoneVolume.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemyFov::registerType(TypeRegistry& registry) {
    registry.add<EnemyFov>("EnemyFov").check([](const EnemyFov& z) {
        return zone::requireVolume(z.gameObject(), "a field-of-view zone");
    });
}

void EnemyFov::awake() {
    _collider = gameObject().getComponent<Collider>();
}

void EnemyFov::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (Collider* own = _collider.get()) own->setEnabled(false);
}

}  // namespace rb
