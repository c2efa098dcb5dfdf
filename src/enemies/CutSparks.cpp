/*
 * Polls the slicer each frame and, once a cut is pending, detaches the particle object, plays it
 * and schedules its removal.
 */
#include "enemies/CutSparks.h"

#include "platform/fx/ParticleEffect.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/slicer/Sliceable.h"

namespace rb {

void CutSparks::registerType(TypeRegistry& registry) {
    registry.add<CutSparks>("CutSparks")
        .field("_slicer", &CutSparks::_slicer, Need::Required)
        .field("_sparks", &CutSparks::_sparks, Need::Required);
}

void CutSparks::update() {
    if (_played || !_slicer || !_sparks || !_slicer->cutPending()) return;
    // Set first, so a cut that stays pending over several frames neither replays the effect nor
    // schedules its removal twice.
    _played = true;
    GameObject& sparks = _sparks->gameObject();
    sparks.setParent(nullptr);
    _sparks->play();
    destroy(sparks, _sparks->lifetime);
}

}  // namespace rb
