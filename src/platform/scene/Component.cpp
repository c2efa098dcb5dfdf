#include "platform/scene/Component.h"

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

}  // namespace rb
