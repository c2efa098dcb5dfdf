#include "app/AutoplayBot.h"

#include <cmath>

#include "enemies/BazookaBullet.h"
#include "enemies/Bullet.h"
#include "enemies/CollectableKey.h"
#include "enemies/CollectableSkins.h"
#include "enemies/Enemy.h"
#include "enemies/Shuriken.h"
#include "platform/input/Pointer.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "run/CameraMovement.h"
#include "run/StartTutor.h"
#include "run/SwordPivotRotate.h"
#include "screens/MainMenuUI.h"

namespace rb {

namespace {
constexpr float kReach = 9.0f;          // how far ahead the bot starts aiming
constexpr float kSweepDegrees = 30.0f;  // half-width of the slash around the aim: in and out of a body
constexpr float kSweepRate = 14.0f;     // radians per second of game time
constexpr float kMargin = 40.0f;        // pixels kept from the screen edge

bool liveCollider(const GameObject& go) {
    const auto* c = go.getComponent<Collider>();
    return c && c->isActiveAndEnabled();
}
}  // namespace

void AutoplayBot::press(glm::vec2 at) {
    engine_.pointer().pointerEvent(at.x, at.y, true);
    down_ = true;
    finger_ = at;
    // A touch-down: the swipe is measured from here and from the pivot's angles now.
    anchor_ = at;
    anchorAngles_ = glm::vec2(0.0f);
    if (const auto* aim = engine_.findFirst<SwordPivotRotate>()) {
        const glm::vec3 e = aim->pivot().localEulerAngles();
        anchorAngles_ = {math::signedDegrees(e.x), math::signedDegrees(e.y)};
    }
}

void AutoplayBot::release() {
    engine_.pointer().pointerEvent(finger_.x, finger_.y, false);
    down_ = false;
}

void AutoplayBot::beforeFrame() {
    switch (stage_) {
        case Stage::FindStart:
            if (tapStartArea()) stage_ = Stage::Tapped;
            return;
        case Stage::Tapped:
            stage_ = Stage::Steering;
            [[fallthrough]];
        case Stage::Steering:
            if (engine_.findFirst<StartTutor>()) {
                // A start area is waiting again: a new level scene was loaded.
                if (down_) release();
                stage_ = Stage::FindStart;
                liftFrames_ = 0;
                return;
            }
            if (declineOffer()) return;
            steer();
            return;
    }
}

bool AutoplayBot::declineOffer() {
    if (offerStep_ == 0) {
        const MainMenuUI* menu = engine_.findFirst<MainMenuUI>();
        GameObject* panel = menu ? menu->skinTryPanel() : nullptr;
        if (!panel || !panel->activeInHierarchy() || engine_.timeScale() > 0.0f) return false;
        for (const Button* b : panel->getComponentsInChildren<Button>()) {
            for (const ButtonBinding& binding : b->sceneListeners()) {
                if (binding.method != "CloseSkinTryPanel") continue;
                const auto placed = UiLayout::place(b->gameObject());
                if (!placed) continue;
                offerButton_ = {placed->rect.x + placed->rect.w * 0.5f,
                                placed->rect.y + placed->rect.h * 0.5f};
                offerStep_ = 1;
            }
        }
        if (offerStep_ == 0) return false;
    }
    switch (offerStep_++) {
        case 1:
            if (down_) release();
            return true;
        case 2:
            engine_.pointer().pointerEvent(offerButton_.x, offerButton_.y, true);
            return true;
        default:
            engine_.pointer().pointerEvent(offerButton_.x, offerButton_.y, false);
            offerStep_ = 0;
            // The next drag starts from a fresh touch-down.
            liftFrames_ = 1;
            return true;
    }
}

bool AutoplayBot::tapStartArea() {
    StartTutor* area = engine_.findFirst<StartTutor>();
    if (!area) return false;
    const auto placed = UiLayout::place(area->gameObject());
    if (!placed) return false;
    const glm::vec2 centre{placed->rect.x + placed->rect.w * 0.5f, placed->rect.y + placed->rect.h * 0.5f};
    press(centre);  // the finger stays down after the tap
    return true;
}

std::optional<glm::vec3> AutoplayBot::nextTarget() const {
    const CameraMovement* rider = engine_.findFirst<CameraMovement>();
    if (!rider) return std::nullopt;
    // Only what a player can see: in front of the camera, within its view.
    const Camera* cam = Camera::main(engine_);
    const Transform& r = cam ? cam->transform() : rider->transform();
    const glm::vec3 eye = r.position();
    const glm::vec3 ahead = r.forward();
    const float minCos = std::cos(glm::radians(cam ? std::min(cam->fieldOfView() * 0.5f, 40.0f) : 35.0f));
    std::optional<glm::vec3> best;
    float bestDistance = kReach;
    const auto consider = [&](const GameObject& go) {
        if (!liveCollider(go)) return;
        // Aim at the middle of the volume, not at the object's origin (an enemy's is at its feet).
        const glm::vec3 p = go.transform().transformPoint(go.getComponent<Collider>()->shapeDesc().centre);
        const glm::vec3 to = p - eye;
        const float d = glm::length(to);
        if (d > bestDistance || glm::dot(to, ahead) < minCos * d) return;  // behind or out of view
        bestDistance = d;
        best = p;
    };
    for (const auto& root : engine_.roots()) {
        for (auto* key : root->getComponentsInChildren<CollectableKey>()) consider(key->gameObject());
        for (auto* token : root->getComponentsInChildren<CollectableSkins>()) consider(token->gameObject());
        for (auto* enemy : root->getComponentsInChildren<Enemy>()) {
            if (!enemy->isDead()) consider(enemy->gameObject());
        }
        // Projectiles are deadly while they carry the "Enemy" tag: cut or knocked back, they are not.
        for (auto* b : root->getComponentsInChildren<Bullet>()) {
            if (!b->isSliced()) consider(b->gameObject());
        }
        for (auto* rocket : root->getComponentsInChildren<BazookaBullet>()) {
            if (rocket->gameObject().compareTag("Enemy")) consider(rocket->gameObject());
        }
        for (auto* s : root->getComponentsInChildren<Shuriken>()) {
            if (s->gameObject().compareTag("Enemy")) consider(s->gameObject());
        }
    }
    return best;
}

void AutoplayBot::steer() {
    const auto* aim = engine_.findFirst<SwordPivotRotate>();
    const auto* rider = engine_.findFirst<CameraMovement>();
    if (!aim || !rider || rider->isDead()) {
        if (down_) release();
        return;
    }
    if (liftFrames_ > 0) {
        // Re-anchor: the finger was lifted because the drag ran off the screen.
        if (--liftFrames_ == 0) {
            press(glm::vec2(engine_.screenSize()) * 0.5f);
        }
        return;
    }

    glm::vec2 wanted(0.0f);  // pitch, yaw of the pivot
    sweepPhase_ += kSweepRate * engine_.time().unscaledDelta * std::max(engine_.timeScale(), 0.1f);
    if (auto target = nextTarget()) {
        // Direction to the target as seen from the sword rig, in the rider camera's frame.
        const Transform& pivotT = aim->pivot();
        const glm::quat frame = pivotT.parent() ? pivotT.parent()->rotation() : glm::quat(1, 0, 0, 0);
        const glm::vec3 local = glm::inverse(frame) * (*target - pivotT.position());
        const float len = glm::length(local);
        if (len > 1e-4f) {
            wanted.y = glm::degrees(std::atan2(local.x, local.z));
            wanted.x = glm::degrees(std::asin(std::clamp(-local.y / len, -1.0f, 1.0f)));
        }
        wanted.y += kSweepDegrees * std::sin(sweepPhase_);
    } else {
        // Nothing ahead: keep the blade swinging gently in front.
        wanted = {0.0f, kSweepDegrees * 0.5f * std::sin(sweepPhase_ * 0.5f)};
    }

    const float perDegree = aim->divisorBySwipeDelta() / aim->turnForce();
    glm::vec2 finger{anchor_.x + (wanted.y - anchorAngles_.y) * perDegree,
                     anchor_.y - (wanted.x - anchorAngles_.x) * perDegree};
    const glm::vec2 screen = engine_.screenSize();
    if (finger.x < kMargin || finger.y < kMargin || finger.x > screen.x - kMargin ||
        finger.y > screen.y - kMargin) {
        release();
        liftFrames_ = 1;
        return;
    }
    if (!down_) {
        press(finger);
        return;
    }
    finger_ = finger;
    engine_.pointer().pointerEvent(finger.x, finger.y, true);
}

}  // namespace rb
