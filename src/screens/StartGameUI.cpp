/*
 * Handles the press of the start button.
 */
#include "screens/StartGameUI.h"

#include "core/LevelProgress.h"
#include "host/ADManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void StartGameUI::registerType(TypeRegistry& registry) {
    registry.add<StartGameUI>("StartGameUI").method("StartGame", &StartGameUI::StartGame);
}

void StartGameUI::StartGame() {
    // MainMenuUI::onEnable reads this static flag, so a menu enabled later keeps its home page
    // hidden.
    LevelProgress::isFirstGame = false;
    gameObject().setActive(false);
    engine().log().write("AD");
    // No callback is passed: starting does not depend on the advert.
    ADManager::ShowAD(engine(), ADName::ShowStart);
}

}  // namespace rb
