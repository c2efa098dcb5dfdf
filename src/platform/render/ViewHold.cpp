/*
 * Freezes the world part of a camera's picture for a while. hold() starts a countdown in unscaled
 * time and notes the current frame, keep() copies a frame drawn after that one, and update() drops
 * the copy once the countdown has run out.
 */
#include "platform/render/ViewHold.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/GameTime.h"

namespace rb {

void ViewHold::registerType(TypeRegistry& registry) {
    registry.add<ViewHold>("ViewHold");
}

ViewHold& ViewHold::of(GameObject& camera) {
    if (ViewHold* h = camera.getComponent<ViewHold>()) return *h;
    return camera.addComponent<ViewHold>();
}

void ViewHold::hold(float seconds) {
    if (!(seconds > 0.0f) || holding()) return;  // a hold is never stretched by the next impact
    left_ = seconds;
    frame_ = time().frameCount;
    held_.reset();
}

void ViewHold::keep(const RenderFrame& frame) {
    // A hold begun in frame 100 takes pictures from frame 101 on.
    if (time().frameCount <= frame_) return;
    held_ = std::make_unique<RenderFrame>();
    held_->camera = frame.camera;
    held_->env = frame.env;
    held_->meshes = frame.meshes;
    held_->particles = frame.particles;
    held_->ribbons = frame.ribbons;
}

void ViewHold::update() {
    if (!holding()) return;
    left_ -= time().unscaledDelta;
    if (!holding()) held_.reset();
}

void ViewHold::onDisable() {
    left_ = 0.0f;
    held_.reset();
}

}  // namespace rb
