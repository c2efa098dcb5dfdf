/*
 * Turns the running scene into a RenderFrame in three layers. The world part comes first, either
 * collected afresh from the scene roots or copied from a frame the main camera's ViewHold kept.
 * The camera's ViewShake is then added on top, and last the UI list is rebuilt from world labels
 * and canvases. The order matters: the labels are projected with the final, shaken camera.
 */
#include "platform/runtime/SceneView.h"

#include <cmath>

#include "platform/fx/BladeTrail.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkySettings.h"
#include "platform/render/ViewHold.h"
#include "platform/render/ViewShake.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCollector.h"

namespace rb {

namespace {
// The walk starts at the object itself and goes up to the root; a Canvas counts even when it is
// disabled.
bool underCanvas(const GameObject& go) {
    for (const GameObject* o = &go; o; o = o->parent()) {
        if (o->getComponent<Canvas>()) return true;
    }
    return false;
}

// Labels placed in the world (a shield bearer's hit counter) float at their object's position, drawn over
// the 3D view with a size that shrinks with distance. Their font size is in pixels at 1 unit away on a
// 1920-pixel-high screen.
void addWorldLabels(const Engine& engine, const RenderCamera& cam, std::vector<UiCommand>& out) {
    const glm::vec2 screen = engine.screenSize();
    const float tanHalf = std::tan(glm::radians(cam.verticalFovDeg) * 0.5f);
    const float aspect = screen.x / screen.y;
    // The inverse rotation turns world offsets into camera axes, where z is the distance ahead of
    // the camera.
    const glm::quat toCamera = glm::inverse(cam.rotation);
    for (const auto& root : engine.roots()) {
        for (const Text* t : root->getComponentsInChildren<Text>()) {
            if (!t->isActiveAndEnabled() || underCanvas(t->gameObject())) continue;
            const glm::vec3 p = toCamera * (t->transform().position() - cam.position);
            if (p.z <= cam.nearPlane || p.z >= cam.farPlane) continue;
            const glm::vec2 ndc(p.x / (p.z * tanHalf * aspect), p.y / (p.z * tanHalf));
            // The margin past the edge at 1 keeps labels whose centre is just off screen but whose
            // box still reaches in: on a 540-pixel-wide screen, x = 1.1 puts the centre at 567.
            if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f) continue;
            const glm::vec2 at = (ndc + 1.0f) * 0.5f * screen;
            UiText label;
            // Font size 96 on a 960-pixel-high screen, 2 units away, gives 96 * 0.5 / 2 = 24
            // pixels, in a box of 96 x 48 centred on the point.
            label.pixelSize = t->fontSize() * (screen.y / 1920.0f) / p.z;
            label.rect = UiRect{at.x - label.pixelSize * 2.0f, at.y - label.pixelSize, label.pixelSize * 4.0f,
                                label.pixelSize * 2.0f};
            label.utf8 = t->text();
            label.color = t->color();
            out.emplace_back(label);
        }
    }
}
}  // namespace

namespace {
// The world part of the frame: camera, sky, meshes, particles and trails as the scene stands.
void buildWorld(Engine& engine, const Camera* cam, RenderFrame& out) {
    out.meshes.clear();
    out.particles.clear();
    out.ribbons.clear();
    out.env = Environment{};
    // Without a main camera these defaults stay, and the world is still collected.
    out.camera = RenderCamera{};
    if (cam) {
        out.camera.position = cam->transform().position();
        out.camera.rotation = cam->transform().rotation();
        out.camera.verticalFovDeg = cam->fieldOfView();
        out.camera.nearPlane = cam->nearClip();
        out.camera.farPlane = cam->farClip();
    }
    for (const auto& root : engine.roots()) {
        if (!root->activeInHierarchy()) continue;
        // Each root offers one SkySettings at most, and a later root's live one replaces an
        // earlier one's.
        if (const auto* sky = root->getComponentInChildren<SkySettings>(); sky && sky->isActiveAndEnabled()) {
            out.env = sky->environment();
        }
        for (const MeshRenderer* r : root->getComponentsInChildren<MeshRenderer>()) {
            if (!r->isActiveAndEnabled() || !r->mesh()) continue;
            out.meshes.push_back(
                MeshInstance{r->mesh(), r->transform().localToWorld(), r->color(), r->role()});
        }
    }
    collectParticles(engine, out.particles);
    collectRibbons(engine, out.ribbons);
}

// Looks only on the camera's own object, and gives null for no camera, no such component or one
// that is not live.
template <class T>
T* liveOn(const Camera* cam) {
    T* t = cam ? cam->gameObject().getComponent<T>() : nullptr;
    return t && t->isActiveAndEnabled() ? t : nullptr;
}
}  // namespace

void SceneView::build(Engine& engine, RenderFrame& out) {
    const Camera* cam = Camera::main(engine);
    // A hit-stop replays the world as it was first drawn after the impact; the screens stay live.
    ViewHold* hold = liveOn<ViewHold>(cam);
    if (hold && hold->holding() && hold->held()) {
        const RenderFrame& held = *hold->held();
        out.camera = held.camera;
        out.env = held.env;
        out.meshes = held.meshes;
        out.particles = held.particles;
        out.ribbons = held.ribbons;
    } else {
        buildWorld(engine, cam, out);
        // Kept before the shake is added, so replayed frames start from the unshaken camera and
        // the turn does not pile up.
        if (hold && hold->holding()) hold->keep(out);
    }
    if (const ViewShake* shake = liveOn<ViewShake>(cam)) {
        out.camera.rotation = out.camera.rotation * shake->turn();
        out.camera.verticalFovDeg += shake->fovChange();
    }
    out.ui.clear();
    addWorldLabels(engine, out.camera, out.ui);
    UiCollector::collect(engine, out.ui);
}

}  // namespace rb
