/*
 * Handles a lost run: the rider's death starts a delayed routine that opens the panel, and the
 * player then retries or asks for a video. The retry reloads the current scene, while the video's
 * callback moves on to the next level. Both paths touch the shared game count.
 */
#include "screens/FailedUI.h"

#include "core/LevelProgress.h"
#include "host/ADManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "run/CameraMovement.h"

namespace rb {

void FailedUI::registerType(TypeRegistry& registry) {
    registry.add<FailedUI>("FailedUI")
        .field("_panel", &FailedUI::_panel, Need::Required)
        .field("_showDelay", &FailedUI::_showDelay)
        .check([](const FailedUI& f) -> std::optional<std::string> {
            // Written as a negated comparison so that NaN is rejected too; a plain test for below
            // zero would let it through.
            if (!(f._showDelay >= 0.0f)) return "_showDelay: must be a number of seconds, 0 or more";
            return std::nullopt;
        })
        .method("RetryLevel", &FailedUI::RetryLevel)
        .method("OnVideoPlay", &FailedUI::OnVideoPlay)
        .method("SkipLevelCallBack", &FailedUI::SkipLevelCallBack);
}

void FailedUI::onEnable() {
    CameraMovement::onDeath.add<&FailedUI::OnPlayerDead>(this);
}

void FailedUI::onDisable() {
    CameraMovement::onDeath.remove<&FailedUI::OnPlayerDead>(this);
}

void FailedUI::start() {
    _panel->setActive(false);
}

void FailedUI::OnPlayerDead() {
    startRoutine(ShowMenuWithDelay());
}

Routine FailedUI::ShowMenuWithDelay() {
    co_await WaitForSeconds(_showDelay);
    ADManager::ShowAD(engine(), ADName::ShowWinAndlose);
    _panel->setActive(true);
}

void FailedUI::OnVideoPlay() {
    log().write("AD");
    ADManager::ShowAD(engine(), ADName::ShowVideo_SkipLevel,
                      ADCallBack::once(*this, &FailedUI::SkipLevelCallBack));
}

// The count goes up before the level change, and even when there is no LevelProgress to change it.
void FailedUI::SkipLevelCallBack() {
    LevelProgress::gameCount += 1;
    if (LevelProgress::singleton) LevelProgress::singleton->GoToNextLevel();
}

// A retry counts only once the count has left zero: 0 stays 0, 2 becomes 3.
void FailedUI::RetryLevel() {
    if (LevelProgress::gameCount >= 1) LevelProgress::gameCount += 1;
    engine().loadScene(engine().activeSceneName());
}

}  // namespace rb
