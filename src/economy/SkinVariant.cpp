/*
 * Hands out the top prize KeyUI picked and stores that skin's key, which keeps it out of later
 * SelectTopPrize draws.
 */
#include "economy/SkinVariant.h"

#include "core/SaveKeys.h"
#include "economy/KeyUI.h"
#include "platform/scene/Engine.h"
#include "skins/SkinIcons.h"

namespace rb {

SkinVariant::SkinVariant(GameObject& skinPanel) : panel(&skinPanel) {}

void SkinVariant::Show(Engine& engine) {
    panel->setActive(true);
    const int id = KeyUI::singleton->topPrizeSkinId();
    showOnlyIcon(skins, id);
    engine.store().setInt(keys::openSkin(id), 1);
    engine.log().write("open " + std::to_string(id) + " skin");
}

}  // namespace rb
