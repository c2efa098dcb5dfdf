/*
 * Turns a contact with a volume tagged "Player" into one OnPlayerEnter call and the disabling of
 * the zone's own collider, in the order given at construction.
 */
#include "enemies/EnemyZone.h"

#include <array>

#include "enemies/ZoneVolume.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace rb {

std::optional<std::string> EnemyZone::requireVolume(const EnemyZone& zone, const char* what) {
    return zone::requireVolume(zone.gameObject(), what);
}

void EnemyZone::awake() {
    _collider = gameObject().getComponent<Collider>();
}

std::span<const std::string_view> EnemyZone::triggerTags() const {
    static constexpr std::array<std::string_view, 1> kTags{"Player"};
    return kTags;
}

void EnemyZone::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (order_ == Order::ReactThenSwitchOff) {
        OnPlayerEnter();
        switchOff();
    } else {
        // Off first, so a reaction that looks at this collider already finds it disabled.
        switchOff();
        OnPlayerEnter();
    }
}

void EnemyZone::switchOff() {
    if (Collider* own = _collider.get()) own->setEnabled(false);
}

}  // namespace rb
