/*
 * Shortcuts from a component to its engine's parts, all reached through the owning object; owner_
 * is still null during construction, so no constructor may call them.
 */
#include "platform/scene/Component.h"

#include <cassert>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace rb {

Transform& Component::transform() const {
    return owner_->transform();
}

Engine& Component::engine() const {
    return owner_->engine();
}

Log& Component::log() const {
    return engine().log();
}

ValueStore& Component::store() const {
    return engine().store();
}

const GameTime& Component::time() const {
    return engine().time();
}

Random& Component::random() const {
    return engine().random();
}

LocalClock& Component::clock() const {
    return engine().clock();
}

void Component::destroy(GameObject& object, float delay) const {
    engine().destroy(object, delay);
}

// The key is an address unique to the type; service() casts the result back and dereferences it,
// so null is not allowed.
void* Component::requireService(const void* key) const {
    void* s = engine().findService(key);
    assert(s && "the service is not provided: is the engine a runtime?");
    return s;
}

}  // namespace rb
