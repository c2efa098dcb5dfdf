/*
 * Registers the camera's three fields under their scene names and picks the camera to draw with.
 */
#include "platform/render/Camera.h"

#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void Camera::registerType(TypeRegistry& registry) {
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView_)
        .field("nearClip", &Camera::near_)
        .field("farClip", &Camera::far_);
}

Camera* Camera::main(const Engine& engine) {
    Camera* first = nullptr;
    for (const auto& root : engine.roots()) {
        for (Camera* c : root->getComponentsInChildren<Camera>(false)) {
            if (!c->isActiveAndEnabled()) continue;
            if (c->gameObject().compareTag("MainCamera")) return c;
            // Kept only as a fallback; the walk goes on, because a tagged camera under a later
            // root still wins.
            if (!first) first = c;
        }
    }
    return first;
}

}  // namespace rb
