#include "enemies/EnemyRange.h"

#include "enemies/ZoneVolume.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemyRange::registerType(TypeRegistry& registry) {
    registry.add<EnemyRange>("EnemyRange").check([](const EnemyRange& z) {
        return zone::requireVolume(z.gameObject(), "a range zone");
    });
}

void EnemyRange::awake() {
    _collider = gameObject().getComponent<Collider>();
}

void EnemyRange::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    onPlayerEnter.raise();
    if (Collider* own = _collider.get()) own->setEnabled(false);
}

}  // namespace rb
