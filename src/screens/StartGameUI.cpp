/*
 * Handles the home page's start button by changing shared state first and requesting the ad last.
 */
#include "screens/StartGameUI.h"

#include "core/LevelProgress.h"
#include "host/ADManager.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void StartGameUI::registerType(TypeRegistry& registry) {
    registry.add<StartGameUI>("StartGameUI").method("StartGame", &StartGameUI::StartGame);
}

void StartGameUI::StartGame() {
    // Static, so it outlasts this object: MainMenuUI::onEnable reads it to decide on the home
    // page.
    LevelProgress::isFirstGame = false;
    gameObject().setActive(false);
    log().write("AD");
    ADManager::ShowAD(engine(), ADName::ShowStart);
}

}  // namespace rb
