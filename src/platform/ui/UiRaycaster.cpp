/*
 * Hit-tests a screen point by walking the laid-out UI and testing each object's rectangle, then
 * its graphics. Nothing is cached, so each call sees the current layout, and the result is null
 * when nothing is hit.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"

namespace rb {

namespace {
bool contains(const UiRect& r, glm::vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

bool isRaycastTarget(const GameObject& go) {
    for (const auto& c : go.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->raycastTarget() && g->isActiveAndEnabled()) return true;
    }
    return false;
}
}  // namespace

GameObject* UiRaycaster::topmost(const Engine& engine, glm::vec2 screenPoint) {
    // Later in draw order is on top: keep the last hit.
    GameObject* hit = nullptr;
    UiLayout::walk(engine, [&](GameObject& go, const UiPlacement& placed) {
        // The cheap rectangle test goes first, sparing most objects the component scan with its
        // casts.
        if (contains(placed.rect, screenPoint) && isRaycastTarget(go)) hit = &go;
    });
    return hit;
}

}  // namespace rb
