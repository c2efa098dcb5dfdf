/*
 * Announces a skin id through a class-wide event. OnChangeSkins leaves the object in place, while
 * ChangeSkinCallBack also schedules its removal.
 */
#include "enemies/CollectableSkins.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

StaticEvent<CollectableSkins, int> CollectableSkins::onTrySkin("CollectableSkins.onTrySkin");

void CollectableSkins::registerType(TypeRegistry& registry) {
    registry.add<CollectableSkins>("CollectableSkins")
        .field("skinId", &CollectableSkins::skinId)
        .method("ChangeSkinCallBack", &CollectableSkins::ChangeSkinCallBack);
}

void CollectableSkins::OnChangeSkins() {
    log().write("更换皮肤,皮肤ID:" + std::to_string(skinId));
    log().write("AD");
    // Raised on each call, so subscribers can receive the same id more than once.
    onTrySkin.raise(skinId);
}

void CollectableSkins::ChangeSkinCallBack() {
    onTrySkin.raise(skinId);
    destroy(gameObject(), kDestroyDelay);
}

}  // namespace rb
