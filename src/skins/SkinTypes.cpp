/*
 * Passes one registry to the skin behaviours in turn.
 */
#include "skins/SkinTypes.h"

#include "skins/SkinProgress.h"
#include "skins/SkinUI.h"
#include "skins/SkinsShop.h"
#include "skins/SwordSkins.h"
#include "skins/UnlockRandomSkinButton.h"

namespace rb {

// A new skin behaviour needs its own line here to be registered along with the others.
void registerSkinTypes(TypeRegistry& registry) {
    SkinProgress::registerType(registry);
    SkinsShop::registerType(registry);
    SkinUI::registerType(registry);
    UnlockRandomSkinButton::registerType(registry);
    SwordSkins::registerType(registry);
}

}  // namespace rb
