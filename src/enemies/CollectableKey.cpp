/*
 * Turns one floating object into two falling halves. The registration check establishes that the
 * children and components exist, onEnable caches them, and Cut uses the cached references without
 * testing them, so it must not run before the object has been enabled.
 */
#include "enemies/CollectableKey.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

StaticEvent<CollectableKey> CollectableKey::onCutKey("CollectableKey.onCutKey");

void CollectableKey::registerType(TypeRegistry& registry) {
    registry.add<CollectableKey>("CollectableKey")
        .field("_pushForce", &CollectableKey::_pushForce)
        .check([](const CollectableKey& k) -> std::optional<std::string> {
            const GameObject& go = k.gameObject();
            // Must precede the loop, because child(2) exists only when the count is at least 3.
            // Child 0 is not used here.
            if (go.childCount() < 3) return "a key needs three children: 1 and 2 are its halves";
            for (std::size_t i : {std::size_t{1}, std::size_t{2}}) {
                if (!go.child(i).getComponent<Rigidbody>()) {
                    return "key half " + std::to_string(i) + " (\"" + go.child(i).name() +
                           "\") needs a Rigidbody";
                }
            }
            if (!go.getComponent<Collider>()) return "a key needs a trigger volume on its own object";
            if (!go.getComponent<Animator>()) return "a key needs an Animator on its own object";
            return std::nullopt;
        });
}

void CollectableKey::onEnable() {
    GameObject& go = gameObject();
    _keyUp = &go.child(1);
    _keyDown = &go.child(2);
    _rbKeyUp = _keyUp->getComponent<Rigidbody>();
    _rbKeyDown = _keyDown->getComponent<Rigidbody>();
    _collider = go.getComponent<Collider>();
    _animator = go.getComponent<Animator>();
}

void CollectableKey::Cut() {
    _collider->setEnabled(false);
    _animator->setEnabled(false);
    for (Rigidbody* half : {_rbKeyUp.get(), _rbKeyDown.get()}) {
        // Clearing the velocity first makes each half start from rest, so the push depends on
        // `_pushForce` alone.
        half->setVelocity(glm::vec3(0.0f));
        half->setUseGravity(true);
    }
    // Equal and opposite impulses along x: a `_pushForce` of 2 gives (-2, 0, 0) and (2, 0, 0). The
    // key's own rotation is not applied to them.
    _rbKeyUp->addImpulse(glm::vec3(-1.0f, 0.0f, 0.0f) * _pushForce);
    _rbKeyDown->addImpulse(glm::vec3(1.0f, 0.0f, 0.0f) * _pushForce);
    onCutKey.raise();
    // The halves are still children of the key, so the delay leaves them time to fall before it is
    // removed.
    destroy(gameObject(), kDestroyDelay);
}

}  // namespace rb
