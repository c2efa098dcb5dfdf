/*
 * Gathers what one frame shows from the live scene: camera, sky, meshes, particles and UI. The
 * frame is reset first, so a reused one carries nothing over, and the default camera and
 * environment stand when the scene has none.
 */
#include "platform/render/SceneView.h"

#include "platform/fx/ParticleEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkySettings.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiCollector.h"

namespace rb {

void SceneView::build(Engine& engine, RenderFrame& out) {
    out.meshes.clear();
    out.particles.clear();
    out.ui.clear();
    out.env = Environment{};
    out.camera = RenderCamera{};
    if (const Camera* cam = Camera::main(engine)) {
        out.camera.position = cam->transform().position();
        out.camera.rotation = cam->transform().rotation();
        out.camera.verticalFovDeg = cam->fieldOfView();
        out.camera.nearPlane = cam->nearClip();
        out.camera.farPlane = cam->farClip();
    }
    for (const auto& root : engine.roots()) {
        if (!root->activeInHierarchy()) continue;
        // Each active root offers at most one sky here, and a later root's sky replaces an earlier
        // one's.
        if (const auto* sky = root->getComponentInChildren<SkySettings>(); sky && sky->isActiveAndEnabled()) {
            out.env = sky->environment();
        }
        for (const MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) {
            // The lookup can return disabled renderers and ones with no mesh.
            if (!r->isActiveAndEnabled() || !r->mesh()) continue;
            out.meshes.push_back(MeshInstance{r->mesh(), r->transform().localToWorld(), r->color()});
        }
    }
    collectParticles(engine, out.particles);
    UiCollector::collect(engine, out.ui);
}

}  // namespace rb
