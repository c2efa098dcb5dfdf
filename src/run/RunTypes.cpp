/*
 * Gathers the registration of this folder's behaviours into one call, handing the same registry to
 * the registerType of each type in turn.
 */
#include "run/RunTypes.h"

#include "run/BladeView.h"
#include "run/CameraMovement.h"
#include "run/CameraMovementTen.h"
#include "run/ComboCount.h"
#include "run/ComboSystem.h"
#include "run/GameMusic.h"
#include "run/ImpactShake.h"
#include "run/Path.h"
#include "run/RunProgressNote.h"
#include "run/ScreenFlash.h"
#include "run/SlowEffect.h"
#include "run/Sounds.h"
#include "run/StartTutor.h"
#include "run/SwingSound.h"
#include "run/SwordFollow.h"
#include "run/SwordPivotRotate.h"
#include "run/Vibrations.h"

namespace rb {

// A type's scene name and fields stay in its own registerType, as in ImpactShake or ScreenFlash,
// so changing a field needs no edit here. A new behaviour registered through this function needs
// both its include above and a call in this list.
void registerRunTypes(TypeRegistry& registry) {
    StartTutor::registerType(registry);
    Path::registerType(registry);
    CameraMovement::registerType(registry);
    CameraMovementTen::registerType(registry);
    SwordPivotRotate::registerType(registry);
    SwordFollow::registerType(registry);
    BladeView::registerType(registry);
    ComboSystem::registerType(registry);
    SlowEffect::registerType(registry);
    Sounds::registerType(registry);
    SwingSound::registerType(registry);
    GameMusic::registerType(registry);
    Vibrations::registerType(registry);
    ScreenFlash::registerType(registry);
    ImpactShake::registerType(registry);
    ComboCount::registerType(registry);
    RunProgressNote::registerType(registry);
}

}  // namespace rb
