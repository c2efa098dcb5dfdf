#include "app/AutoplayBot.h"

#include <algorithm>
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
#include "screens/StartGameUI.h"

namespace rb {

namespace {
constexpr float kSight = 11.0f;       // how far ahead the bot looks
constexpr float kBladeReach = 1.75f;  // from the pivot along the blade, a little short of its end
constexpr float kBodyContact = 0.7f;  // rider centre to an enemy's centre when they touch
constexpr float kLead = 0.05f;        // seconds: the sword body trails the pivot by about this much
// Enemies and collectables get quick stabs: the blade alternates between the target's middle and a point
// well beside it, each held a little longer than two physics steps so that every stab is a new contact
// (a shield bearer needs one per hit) at any frame rate.
constexpr double kStabPeriod = 0.09;    // seconds of game time, in and out
constexpr float kStabAside = 38.0f;     // degrees of yaw between the middle and the point beside it
constexpr float kCircleDegrees = 5.0f;  // the small circle the blade keeps up while held on a projectile
constexpr float kCircleRate = 18.0f;    // (a blade that stopped would keep its last roll and angles)
constexpr float kMargin = 20.0f;        // pixels kept from the screen edge

bool liveCollider(const GameObject& go) {
    const auto* c = go.getComponent<Collider>();
    return c && c->isActiveAndEnabled();
}

glm::vec3 colliderCentre(const GameObject& go) {
    return go.transform().transformPoint(go.getComponent<Collider>()->shapeDesc().centre);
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

void AutoplayBot::moveFinger(glm::vec2 at) {
    finger_ = at;
    engine_.pointer().pointerEvent(at.x, at.y, true);
}

void AutoplayBot::beforeFrame() {
    if (meta_.beforeFrame()) {
        down_ = false;  // it lifted the finger; the next drag starts with a fresh touch-down
        return;
    }
    switch (stage_) {
        case Stage::FindStart:
            if (!engine_.findFirst<StartTutor>()) return;
            if (waited_ < startDelay_) {
                ++waited_;
                return;
            }
            // The home page's button and the start area in one frame: the click hides the home page
            // before the tap on the start area is dispatched.
            pressHomeStart();
            if (tapStartArea()) stage_ = Stage::Steering;
            return;
        case Stage::Steering:
            if (engine_.findFirst<StartTutor>()) {
                // A start area is waiting again: a new level scene was loaded.
                if (down_) release();
                stage_ = Stage::FindStart;
                waited_ = 0;
                lastSeen_.clear();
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
            // The finger is up: the next steer starts a fresh touch-down.
            return true;
    }
}

bool AutoplayBot::pressHomeStart() {
    const StartGameUI* home = engine_.findFirst<StartGameUI>();
    if (!home) return false;
    for (const Button* b : home->gameObject().getComponentsInChildren<Button>()) {
        for (const ButtonBinding& binding : b->sceneListeners()) {
            if (binding.method != "StartGame") continue;
            const auto placed = UiLayout::place(b->gameObject());
            if (!placed) continue;
            // A click between frames, as a tap that lands and lifts within one frame.
            const glm::vec2 c{placed->rect.x + placed->rect.w * 0.5f, placed->rect.y + placed->rect.h * 0.5f};
            engine_.pointer().pointerEvent(c.x, c.y, true);
            engine_.pointer().pointerEvent(c.x, c.y, false);
            return true;
        }
    }
    return false;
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

std::optional<AutoplayBot::Target> AutoplayBot::pickTarget() {
    const CameraMovement* rider = engine_.findFirst<CameraMovement>();
    const SwordPivotRotate* aim = engine_.findFirst<SwordPivotRotate>();
    if (!rider || !aim) return std::nullopt;
    // Only what a player can see: in front of the camera, within its view.
    const Camera* cam = Camera::main(engine_);
    const Transform& view = cam ? cam->transform() : rider->transform();
    const glm::vec3 eye = view.position();
    const glm::vec3 ahead = view.forward();
    const float minCos = std::cos(glm::radians(55.0f));
    const glm::vec3 pivot = aim->pivot().position();
    const float dt = engine_.deltaTime();
    const glm::vec3 riderPos = rider->transform().position();
    const glm::vec3 riderVel = dt > 0.0f ? (riderPos - lastRider_) / dt : glm::vec3(0.0f);
    lastRider_ = riderPos;
    const float riderSpeed = std::max(rider->currentMoveSpeed(), 0.5f);

    std::unordered_map<const GameObject*, glm::vec3> seen;
    std::optional<Target> best;
    const auto offer = [&](const Target& t) {
        // What the blade reaches now goes first; among those (or among the rest), the most urgent.
        if (!best || (t.inReach && !best->inReach) ||
            (t.inReach == best->inReach && t.urgency < best->urgency)) {
            best = t;
        }
    };
    const auto visible = [&](glm::vec3 p) {
        const glm::vec3 to = p - eye;
        const float d = glm::length(to);
        return d <= kSight && glm::dot(to, ahead) >= minCos * d;
    };
    const auto projectile = [&](const GameObject& go) {
        if (!liveCollider(go)) return;
        const glm::vec3 p = colliderCentre(go);
        seen[&go] = p;
        if (!visible(p)) return;
        // Its motion relative to the rider, from where it was a frame ago.
        glm::vec3 rel(0.0f);
        if (auto it = lastSeen_.find(&go); it != lastSeen_.end() && dt > 0.0f) {
            rel = (p - it->second) / dt - riderVel;
        }
        const glm::vec3 led = p + rel * kLead;
        const float d = glm::length(led - eye);
        const float closing = std::max(-glm::dot(rel, glm::normalize(p - eye)), 0.3f);
        offer({led, Kind::Projectile, d / closing, glm::length(led - pivot) <= kBladeReach});
    };
    const auto body = [&](const GameObject& go, Kind kind) {
        if (!liveCollider(go)) return;
        const glm::vec3 p = colliderCentre(go);
        if (!visible(p)) return;
        const float d = glm::length(p - eye);
        const float urgency = (d - kBodyContact) / riderSpeed + (kind == Kind::Collectable ? 0.5f : 0.0f);
        offer({p, kind, urgency, glm::length(p - pivot) <= kBladeReach + 0.2f});
    };
    std::vector<Bullet*> bullets;
    std::vector<BazookaBullet*> rockets;
    std::vector<Shuriken*> shurikens;
    std::vector<Enemy*> enemies;
    std::vector<CollectableKey*> keys;
    std::vector<CollectableSkins*> tokens;
    for (const auto& root : engine_.roots()) {
        // One walk of the root; then each kind in turn, in scene order, as the choice has always gone.
        bullets.clear();
        rockets.clear();
        shurikens.clear();
        enemies.clear();
        keys.clear();
        tokens.clear();
        root->collectComponentsInChildren(bullets, rockets, shurikens, enemies, keys, tokens);
        // Projectiles are deadly while they carry the "Enemy" tag: cut or knocked back, they are not.
        for (auto* b : bullets) {
            if (!b->isSliced()) projectile(b->gameObject());
        }
        for (auto* r : rockets) {
            if (r->gameObject().compareTag("Enemy")) projectile(r->gameObject());
        }
        for (auto* s : shurikens) {
            if (s->gameObject().compareTag("Enemy")) projectile(s->gameObject());
        }
        for (auto* enemy : enemies) {
            if (!enemy->isDead()) body(enemy->gameObject(), Kind::Enemy);
        }
        for (auto* key : keys) body(key->gameObject(), Kind::Collectable);
        for (auto* token : tokens) body(token->gameObject(), Kind::Collectable);
    }
    lastSeen_ = std::move(seen);
    return best;
}

void AutoplayBot::steer() {
    const auto* aim = engine_.findFirst<SwordPivotRotate>();
    const auto* rider = engine_.findFirst<CameraMovement>();
    if (!aim || !rider || rider->isDead()) {
        if (down_) release();
        return;
    }
    phase_ += engine_.time().unscaledDelta * std::max(engine_.timeScale(), 0.05f);

    // Pitch and yaw of the pivot, in the frame of the pivot's parent (the sword rig on the camera).
    glm::vec2 wanted{-20.0f, 0.0f};
    const std::optional<Target> target = pickTarget();
    const Transform& pivotT = aim->pivot();
    if (target && pivotT.parent()) {
        const glm::vec3 local = pivotT.parent()->inverseTransformPoint(target->point);
        const float len = glm::length(local);
        if (len > 1e-4f) {
            wanted.y = glm::degrees(std::atan2(local.x, local.z));
            wanted.x = glm::degrees(std::asin(std::clamp(-local.y / len, -1.0f, 1.0f)));
        }
        if (target->kind == Kind::Projectile) {
            // Held on the projectile's line: a small circle keeps the blade moving without leaving it.
            wanted +=
                kCircleDegrees * glm::vec2(std::sin(phase_ * kCircleRate), std::cos(phase_ * kCircleRate));
        } else if (std::fmod(engine_.time().time, kStabPeriod) >= kStabPeriod * 0.5) {
            wanted.y += wanted.y > 0.0f ? -kStabAside : kStabAside;
        }
    } else {
        // Nothing to cut: the blade waits raised in front, swaying a little.
        wanted.y = 10.0f * std::sin(phase_ * 3.0f);
    }
    wanted = glm::clamp(wanted, aim->minAngles(), aim->maxAngles());

    const float perDegree = aim->divisorBySwipeDelta() / aim->turnForce();
    const glm::vec2 screen = engine_.screenSize();
    glm::vec2 finger{anchor_.x + (wanted.y - anchorAngles_.y) * perDegree,
                     anchor_.y - (wanted.x - anchorAngles_.x) * perDegree};
    const bool offScreen = finger.x < kMargin || finger.y < kMargin || finger.x > screen.x - kMargin ||
                           finger.y > screen.y - kMargin;
    if (!down_ || offScreen) {
        // Touch down again where the pivot's present angles sit on a screen-centred map of the limits, so
        // that every reachable angle stays on the screen from then on.
        if (down_) release();
        const glm::vec3 e = pivotT.localEulerAngles();
        const glm::vec2 now{math::signedDegrees(e.x), math::signedDegrees(e.y)};
        press(screen * 0.5f + glm::vec2(now.y, -now.x) * perDegree);
        return;
    }
    moveFinger(finger);
}

}  // namespace rb
