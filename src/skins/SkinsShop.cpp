/*
 * Links the tiles, the store and the wallet. Awake sets each tile from the saved ownership keys,
 * and later unlocks update tile and key together. Choices come back through SkinUI::onChoiceSkin
 * and only move the preview here; SwordSkins saves them. Wallet changes refresh the affordability
 * badge.
 */
#include "skins/SkinsShop.h"

#include "core/SaveKeys.h"
#include "economy/Wallet.h"
#include "host/ADManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "skins/SkinIcons.h"
#include "skins/SkinUI.h"

namespace rb {

void SkinsShop::registerType(TypeRegistry& registry) {
    registry.add<SkinsShop>("SkinsShop")
        .field("_menu", &SkinsShop::_menu, Need::Required)
        .field("_unlockRandomPrice", &SkinsShop::_unlockRandomPrice)
        .field("_skins", &SkinsShop::_skins, Need::Required)
        .field("_skinIcons", &SkinsShop::_skinIcons)
        .field("_attantoinIcon", &SkinsShop::_attantoinIcon, Need::Required)
        .check([](const SkinsShop& shop) -> std::optional<std::string> {
            for (std::size_t k = 0; k < shop._skins.size(); ++k) {
                // Ownership is looked up by position while clicks report the tile's id, so a
                // mismatch would open one skin and choose another.
                if (shop._skins[k] && shop._skins[k]->id() != static_cast<int>(k))
                    return "tile " + std::to_string(k) + " of _skins has id " +
                           std::to_string(shop._skins[k]->id()) + "; each tile's id is its position";
            }
            return std::nullopt;
        })
        .method("ShowMenu", &SkinsShop::ShowMenu)
        .method("HideMenu", &SkinsShop::HideMenu)
        .method("OpenRandom", &SkinsShop::OpenRandom)
        .method("AddReward", &SkinsShop::AddReward);
}

void SkinsShop::awake() {
    ValueStore& values = store();
    const std::string defaultSkin = keys::openSkin(0);
    // Must come before the loop below, or tile 0 would be closed on a first launch.
    if (!values.hasKey(defaultSkin)) values.setInt(defaultSkin, 1);
    const int chosen = values.hasKey(keys::kChoicedSkinID) ? values.getInt(keys::kChoicedSkinID) : 0;
    for (std::size_t k = 0; k < _skins.size(); ++k) {
        SkinUI& tile = *_skins[k];
        // Open and Close use the pictures that Init looks up.
        tile.Init();
        if (values.hasKey(keys::openSkin(static_cast<int>(k)))) {
            tile.Open();
        } else {
            tile.Close();
        }
    }
    // Starts from exactly one picture at most, so OnChoiceSkin needs to touch only the old and the
    // new entry.
    showOnlyIcon(_skinIcons, chosen);
    _previousSkinIconID = chosen;
}

void SkinsShop::onEnable() {
    SkinUI::onChoiceSkin.add<&SkinsShop::OnChoiceSkin>(this);
    Wallet::onChanged.add<&SkinsShop::UpdateAttantoinIcon>(this);
}

void SkinsShop::onDisable() {
    SkinUI::onChoiceSkin.remove<&SkinsShop::OnChoiceSkin>(this);
    Wallet::onChanged.remove<&SkinsShop::UpdateAttantoinIcon>(this);
}

void SkinsShop::start() {
    UpdateAttantoinIcon();
}

void SkinsShop::UpdateAttantoinIcon() {
    // The exact price is enough: 500 coins light the badge at a price of 500.
    _attantoinIcon->setActive(Wallet::singleton->count() >= _unlockRandomPrice);
}

void SkinsShop::OnChoiceSkin(int id) {
    // Hiding comes first, so choosing the same skin again leaves its picture visible.
    setIconShown(_skinIcons, _previousSkinIconID, false);
    _previousSkinIconID = id;
    setIconShown(_skinIcons, id, true);
}

void SkinsShop::OpenRandom() {
    std::vector<std::size_t> locked;
    for (std::size_t k = 0; k < _skins.size(); ++k) {
        if (!_skins[k]->isOpen()) locked.push_back(k);
    }
    // Tested before paying, so a player who owns every skin is not charged; it also keeps the draw
    // from an empty range.
    if (locked.empty()) return;
    // A refused payment leaves tiles and store unchanged.
    if (!Wallet::singleton->Get(_unlockRandomPrice)) return;
    // The draw picks a position in `locked`, not a skin id: with skins 2, 5 and 7 locked, position
    // 1 unlocks skin 5.
    const std::size_t k =
        locked[static_cast<std::size_t>(random().range(0, static_cast<int>(locked.size())))];
    _skins[k]->Open();
    // Makes the skin owned on the next load too; SkinProgress looks for the same key. The skin is
    // not chosen by this.
    store().setInt(keys::openSkin(static_cast<int>(k)), 1);
}

void SkinsShop::AddReward() {
    log().write("AD");
    // The coins are added in the callback, not on the request.
    ADManager::ShowAD(engine(), ADName::ShowVideo_AddReward,
                      ADCallBack::once(*this, &SkinsShop::AddRewardCallBack));
}

void SkinsShop::AddRewardCallBack() {
    Wallet::singleton->Add(kVideoReward);
}

void SkinsShop::ShowMenu() {
    ADManager::ShowAD(engine(), ADName::ShowSkinShop);
    _menu->setActive(true);
}

void SkinsShop::HideMenu() {
    _menu->setActive(false);
}

}  // namespace rb
