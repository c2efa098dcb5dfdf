#include "app/MetaGameBot.h"

#include "core/SaveKeys.h"
#include "economy/BoxUI.h"
#include "economy/KeyBox.h"
#include "platform/host/HostBridge.h"
#include "platform/host/sim/SimHost.h"
#include "platform/input/Pointer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRaycaster.h"
#include "run/CameraMovement.h"

namespace rb {

namespace {
constexpr int kSettleFrames = 12;  // after a plain click: a panel's delay or a scene load
// After a video button: the video has to end before the next choice.
int videoFrames(Engine& engine) {
    const auto* sim = engine.host().activityAs<SimHost>();
    return (sim ? sim->policy().completeAfterFrames : 0) + kSettleFrames;
}

template <class T>
void dropNotLive(std::vector<T*>& list) {
    std::erase_if(list, [](const T* t) { return !t->isActiveAndEnabled(); });
}

// The live components of the given types, in scene order, in one walk of the active objects.
template <class... T>
void collectLive(const Engine& engine, std::vector<T*>&... out) {
    (out.clear(), ...);
    for (const auto& root : engine.roots()) root->collectComponentsInChildren(out...);
    (dropNotLive(out), ...);
}

template <class T>
std::vector<T*> liveInScene(const Engine& engine) {
    std::vector<T*> out;
    collectLive(engine, out);
    return out;
}

bool isWithin(const GameObject* inner, const GameObject& outer) {
    for (const GameObject* o = inner; o; o = o->parent()) {
        if (o == &outer) return true;
    }
    return false;
}
}  // namespace

bool MetaGameBot::videosComplete() {
    const auto* sim = engine_.host().activityAs<SimHost>();
    return sim && sim->policy().video == SimPolicy::Video::Complete;
}

std::optional<glm::vec2> MetaGameBot::clickPoint(const GameObject& go) const {
    if (!go.activeInHierarchy()) return std::nullopt;
    const auto placed = UiLayout::place(go);
    if (!placed) return std::nullopt;
    const glm::vec2 centre{placed->rect.x + placed->rect.w * 0.5f, placed->rect.y + placed->rect.h * 0.5f};
    if (!isWithin(UiRaycaster::topmost(engine_, centre), go)) return std::nullopt;
    return centre;
}

std::optional<glm::vec2> MetaGameBot::button(const std::string& component, const std::string& method,
                                             const nlohmann::json& args) const {
    for (const Button* b : buttons_) {
        if (!b->interactable()) continue;
        for (const ButtonBinding& binding : b->sceneListeners()) {
            if (binding.component != component || binding.method != method) continue;
            if (!args.is_null() && binding.args != args) continue;
            if (auto at = clickPoint(b->gameObject())) return at;
        }
    }
    return std::nullopt;
}

void MetaGameBot::startClick(glm::vec2 at, int settleFrames) {
    at_ = at;
    step_ = 1;
    pendingWait_ = settleFrames;
}

std::optional<glm::vec2> MetaGameBot::nextClick() {
    const bool videos = videosComplete();
    pendingWait_ = kSettleFrames;
    // The screen does not change while the choice is made: one walk of the scene serves every look.
    collectLive(engine_, buttons_, boxes_);
    auto video = [&](std::optional<glm::vec2> at) {
        if (at) pendingWait_ = videoFrames(engine_);
        return at;
    };

    // A skin token's offer, frozen mid-run: try the skin when a video can pay for it (the in-level play
    // turns the offer down otherwise).
    if (videos && !trialTried_ && engine_.timeScale() == 0.0f) {
        if (auto at = button("MainMenuUI", "UseTrySkin")) {
            trialTried_ = true;
            return video(at);
        }
    }

    // The sign-in calendar: one claim, doubled when a video can pay, then close it.
    if (!signTried_) {
        if (auto at = button("SignPanelUI", "OnSignClick", nlohmann::json::array({videos}))) {
            signTried_ = true;
            return videos ? video(at) : at;
        }
    }
    if (auto at = button("SignPanelUI", "CloseSignPanel")) return at;

    // The chest room: every key on a chest, one refill by video, then leave.
    if (auto leave = button("KeyUI", "Hide")) {
        if (engine_.store().getInt(keys::kKeyCount) > 0) {
            for (KeyBox* chest : liveInScene<KeyBox>(engine_)) {
                if (chest->isOpen()) continue;
                if (auto at = clickPoint(chest->gameObject())) return at;
            }
        }
        if (videos && keyRefills_ < 1) {
            if (auto at = button("KeyUI", "AddKeys")) {
                ++keyRefills_;
                return video(at);
            }
        }
        return leave;
    }

    // The nine boxes: the free ones, the three-box video, then close.
    for (BoxUI* box : boxes_) {
        if (box->isOpen || box->isADBox) continue;
        if (auto at = clickPoint(box->gameObject())) return at;
    }
    if (videos && !boxVideoTried_) {
        if (auto at = button("NineBoxPanel", "OnVideoPlay")) {
            boxVideoTried_ = true;
            return video(at);
        }
    }
    if (auto at = button("NineBoxPanel", "CloseNineBoxPanel")) return at;

    // The level end: claim or keep a skin when a video pays, then the next level.
    if (videos && !claimTried_) {
        if (auto at = button("EndLevelUI", "ClaimSkin")) {
            claimTried_ = true;
            return video(at);
        }
    }
    if (videos && !keepTried_) {
        if (auto at = button("EndLevelUI", "KeepSkin", nlohmann::json::array({true}))) {
            keepTried_ = true;
            return video(at);
        }
    }
    if (auto at = button("EndLevelUI", "GoToNextLevel", nlohmann::json::array({videos})))
        return videos ? video(at) : at;

    // A lost run: play it again.
    if (auto at = button("FailedUI", "RetryLevel")) return at;
    return std::nullopt;
}

bool MetaGameBot::beforeFrame() {
    CameraMovement* rider = engine_.findFirst<CameraMovement>();
    if (rider != rider_.get()) {
        // A new level scene: its choices start afresh.
        rider_ = rider;
        signTried_ = boxVideoTried_ = claimTried_ = keepTried_ = trialTried_ = false;
        keyRefills_ = 0;
        step_ = 0;
        wait_ = 0;
    }
    switch (step_) {
        case 1:
            engine_.pointer().pointerEvent(at_.x, at_.y, true);
            step_ = 2;
            return true;
        case 2:
            engine_.pointer().pointerEvent(at_.x, at_.y, false);
            step_ = 0;
            wait_ = pendingWait_;
            return true;
        default:
            break;
    }
    if (wait_ > 0) {
        --wait_;
        return true;
    }
    if (const auto at = nextClick()) {
        // Lift whatever finger the level's play left down, then click on the next frames.
        engine_.pointer().pointerEvent(at->x, at->y, false);
        startClick(*at, pendingWait_);
        return true;
    }
    return false;
}

}  // namespace rb
