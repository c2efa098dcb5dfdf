#include "enemies/EnemySlow.h"

#include "enemies/ZoneVolume.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void EnemySlow::registerType(TypeRegistry& registry) {
    registry.add<EnemySlow>("EnemySlow").check([](const EnemySlow& z) {
        return zone::requireVolume(z.gameObject(), "a slow zone");
    });
}

void EnemySlow::awake() {
    _collider = gameObject().getComponent<Collider>();
}

void EnemySlow::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (Collider* own = _collider.get()) own->setEnabled(false);
    onPlayerEnter.raise();
}

}  // namespace rb
