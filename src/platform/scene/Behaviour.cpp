/*
 * Behaviour's enabled switch and its timed sequences, which the engine's scheduler runs with the
 * behaviour as their owner, so that stopAllRoutines can find them.
 */
#include "platform/scene/Behaviour.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneTree.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the refresh, which is handed only the behaviour and not the new value.
    enabled_ = enabled;
    SceneTree::refresh(*this);
}

RoutineScheduler::Id Behaviour::startRoutine(Routine routine) {
    if (!live_) {
        log().write("timed sequence not started: " + typeName() + " on \"" + gameObject().path() +
                    "\" is not active");
        return 0;
    }
    const auto& t = time();
    return engine().routines().start(this, std::move(routine), t.time, t.frameCount);
}

void Behaviour::stopRoutine(RoutineScheduler::Id id) {
    engine().routines().stop(id);
}

void Behaviour::stopAllRoutines() {
    engine().routines().stopAll(this);
}

// typeid on the dereferenced object yields the derived class, so subclasses get their own
// registered name.
std::string Behaviour::typeName() const {
    return engine().types().nameOf(typeid(*this));
}

}  // namespace rb
