/*
 * Passes one registry through the screen classes, each of which adds its own entry.
 */
#include "screens/ScreenTypes.h"

#include "screens/EndLevelUI.h"
#include "screens/FailedUI.h"
#include "screens/GameSettings.h"
#include "screens/GameSettingsUI.h"
#include "screens/InGameUI.h"
#include "screens/LevelProgressUI.h"
#include "screens/MainMenuUI.h"
#include "screens/StartGameUI.h"
#include "screens/SwipeHint.h"

namespace rb {

// The fields and methods a scene can name are listed in each class's own registerType; a new
// screen behaviour needs a call here as well.
void registerScreenTypes(TypeRegistry& registry) {
    GameSettings::registerType(registry);
    GameSettingsUI::registerType(registry);
    MainMenuUI::registerType(registry);
    StartGameUI::registerType(registry);
    LevelProgressUI::registerType(registry);
    InGameUI::registerType(registry);
    FailedUI::registerType(registry);
    EndLevelUI::registerType(registry);
    SwipeHint::registerType(registry);
}

}  // namespace rb
