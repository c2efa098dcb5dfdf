/*
 * Keeps the sword's visible model in line with the shop's choice or a trial. The models are the
 * object's children, gathered and hidden in start before the saved one is shown. Both handlers
 * hide the last trial and the saved skin before showing another; only a shop choice is written to
 * the store.
 */
#include "skins/SwordSkins.h"

#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "screens/EndLevelUI.h"
#include "screens/MainMenuUI.h"
#include "skins/SkinIcons.h"
#include "skins/SkinUI.h"

namespace rb {

int SwordSkins::keepId = 0;

void SwordSkins::registerType(TypeRegistry& registry) {
    registry.add<SwordSkins>("SwordSkins")
        .field("_skins", &SwordSkins::_skins)
        .reset([] { keepId = 0; })
        .stat("keepId", [] { return nlohmann::json(keepId); });
}

void SwordSkins::onEnable() {
    SkinUI::onChoiceSkin.add<&SwordSkins::OnPickOtherSkin>(this);
    MainMenuUI::onTrySkin.add<&SwordSkins::OnUseTrySkin>(this);
}

void SwordSkins::onDisable() {
    SkinUI::onChoiceSkin.remove<&SwordSkins::OnPickOtherSkin>(this);
    MainMenuUI::onTrySkin.remove<&SwordSkins::OnUseTrySkin>(this);
}

void SwordSkins::start() {
    GameObject& go = gameObject();
    // Rebuilt from the children, so the list's order is the child order whatever the field held.
    _skins.clear();
    for (std::size_t i = 0; i < go.childCount(); ++i) {
        _skins.emplace_back(&go.child(i));
        go.child(i).setActive(false);
    }
    setShown(chosenSkin(), true);
}

// A saved id the sword has no model for (a store from another build) wears the default skin rather than
// leaving the sword bare.
int SwordSkins::chosenSkin() const {
    const ValueStore& values = store();
    const int id = values.hasKey(keys::kChoicedSkinID) ? values.getInt(keys::kChoicedSkinID) : 0;
    // The sign is tested before the cast; with 12 models, a saved 12 or -1 gives 0.
    return id >= 0 && static_cast<std::size_t>(id) < _skins.size() ? id : 0;
}

void SwordSkins::setShown(int id, bool shown) {
    setIconShown(_skins, id, shown);
}

void SwordSkins::OnPickOtherSkin(int id) {
    if (_lastSkinId >= 0) setShown(_lastSkinId, false);
    // Must run before the save, since chosenSkin reads the store. With 2 saved and 5 on trial,
    // picking 3 hides 5 and 2, stores 3 and shows 3.
    setShown(chosenSkin(), false);
    store().setInt(keys::kChoicedSkinID, id);
    setShown(chosenSkin(), true);
}

void SwordSkins::OnUseTrySkin(int id) {
    if (_lastSkinId >= 0) setShown(_lastSkinId, false);
    // Hiding before showing keeps the model visible when the trial skin is also the saved one.
    setShown(chosenSkin(), false);
    setShown(id, true);
    _lastSkinId = id;
    // Static, so the id outlasts this object until the registered reset sets it to 0.
    keepId = id;
    EndLevelUI::isShowKeepSkinPanel = true;
}

}  // namespace rb
