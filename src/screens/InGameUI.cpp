/*
 * Drives the display during a run through events: the start tap shows the panel, reaching the
 * finish or dying hides it, and combo events switch the banner. start() looks up the rider and the
 * last route point once, and update() turns the distance between them into the bar's fill. A
 * separate timer in fixedUpdate() requests the interstitial.
 */
#include "screens/InGameUI.h"

#include <string>

#include "core/LevelProgress.h"
#include "host/ADManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/CameraMovement.h"
#include "run/ComboSystem.h"
#include "run/Path.h"
#include "run/StartTutor.h"

namespace rb {

void InGameUI::registerType(TypeRegistry& registry) {
    registry.add<InGameUI>("InGameUI")
        .field("_panel", &InGameUI::_panel, Need::Required)
        .field("_levelProgress", &InGameUI::_levelProgress, Need::Required)
        .field("_currentLevelProgress", &InGameUI::_currentLevelProgress, Need::Required)
        .field("_currentLevel", &InGameUI::_currentLevel, Need::Required)
        .field("_comboEffect", &InGameUI::_comboEffect, Need::Required)
        .method("GoMainMenu", &InGameUI::GoMainMenu);
}

void InGameUI::onEnable() {
    ComboSystem::onStartCombo.add<&InGameUI::OnStartCombo>(this);
    ComboSystem::onEndCombo.add<&InGameUI::OnEndCombo>(this);
    StartTutor::onClick.add<&InGameUI::OnStartGame>(this);
    CameraMovement::onReachedFinish.add<&InGameUI::OnEndGame>(this);
    CameraMovement::onDeath.add<&InGameUI::OnEndGame>(this);
}

// Has to undo each of the five subscriptions above; a new one in onEnable needs its partner here.
void InGameUI::onDisable() {
    ComboSystem::onStartCombo.remove<&InGameUI::OnStartCombo>(this);
    ComboSystem::onEndCombo.remove<&InGameUI::OnEndCombo>(this);
    StartTutor::onClick.remove<&InGameUI::OnStartGame>(this);
    CameraMovement::onReachedFinish.remove<&InGameUI::OnEndGame>(this);
    CameraMovement::onDeath.remove<&InGameUI::OnEndGame>(this);
}

void InGameUI::start() {
    _panel->setActive(false);
    _comboEffect->setActive(false);
    CameraMovement* rider = engine().findFirst<CameraMovement>();
    Path* path = engine().findFirst<Path>();
    // All three conditions are needed: an empty route has no last point to take. If one fails,
    // both references stay unset and update() returns early.
    if (rider != nullptr && path != nullptr && path->lenght() > 0) {
        _playerTransform = &rider->transform();
        _endPoint = &path->GetPoint(path->lenght() - 1);
        // Measured once, before the run starts, as the full length of the bar.
        _baseDistance = glm::distance(_playerTransform->position(), _endPoint->position());
    } else {
        log().write("InGameUI: the scene has no rider or no route, the progress bar stays empty");
    }
    _currentLevelProgress->setText(std::to_string(LevelProgress::level()));
    _currentLevel->setText("关卡 " + std::to_string(LevelProgress::level()));
}

void InGameUI::update() {
    // The panel is inactive before the start tap and after the run, so the bar changes only while
    // it can be seen.
    if (!_panel->activeInHierarchy() || !_playerTransform || !_endPoint) return;
    // With a base distance of 200 and 50 left, the fill is 1 - 0.25 = 0.75. On a winding route the
    // straight distance can grow for a while, and the bar then moves back.
    const float d = glm::distance(_playerTransform->position(), _endPoint->position());
    // A route that starts on its last point has nothing left to travel.
    _levelProgress->setFillAmount(_baseDistance > 0.0f ? 1.0f - d / _baseDistance : 1.0f);
}

// The timer ignores the panel, so time before the start tap and after the run counts as well.
void InGameUI::fixedUpdate() {
    _timer += time().deltaTime();
    if (_timer >= kInterstitialSeconds) {
        // Starts again from zero instead of subtracting the interval, so any overshoot is dropped
        // and two requests are at least a full interval apart.
        _timer = 0.0f;
        log().write("AD");
        ADManager::ShowAD(engine(), ADName::Show30sYS);
    }
}

// Reloads the active scene, which builds the level afresh and ends the current run.
void InGameUI::GoMainMenu() {
    engine().loadScene(engine().activeSceneName());
}

void InGameUI::OnStartCombo() {
    _comboEffect->setActive(true);
}

void InGameUI::OnEndCombo() {
    _comboEffect->setActive(false);
}

void InGameUI::OnStartGame() {
    _panel->setActive(true);
}

// Serves both the finish and the rider's death, since the display closes the same way for either.
void InGameUI::OnEndGame() {
    _panel->setActive(false);
}

}  // namespace rb
