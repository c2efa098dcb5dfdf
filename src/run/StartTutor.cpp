/*
 * Turns the first press on the start area into one onClick event, on which sword control and the
 * in-run display start.
 */
#include "run/StartTutor.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

StaticEvent<StartTutor> StartTutor::onClick("StartTutor.onClick");

void StartTutor::registerType(TypeRegistry& registry) {
    registry.add<StartTutor>("StartTutor");
}

void StartTutor::start() {
    _isAlreadyClick = false;
}

void StartTutor::OnPointerDown(const PointerEvent&) {
    if (_isAlreadyClick) return;
    // Set before the event is raised, so a press arriving during the handlers cannot start the run
    // twice.
    _isAlreadyClick = true;
    onClick.raise();
    gameObject().setActive(false);
}

}  // namespace rb
