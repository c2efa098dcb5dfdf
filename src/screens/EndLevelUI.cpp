/*
 * Runs the end of a won level: payment, skin offers and the step to the next level. Events from
 * the skin progress and the nine-box panel choose which skin panel is active, and a delayed
 * routine then opens the panel. The buttons either act at once or request a video whose callback
 * finishes the work. Ownership of skins goes through the value store, while a static flag carries
 * the trial offer across scenes.
 */
#include "screens/EndLevelUI.h"

#include "core/LevelProgress.h"
#include "core/SaveKeys.h"
#include "economy/NineBoxPanel.h"
#include "economy/Wallet.h"
#include "host/ADManager.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "skins/SkinIcons.h"
#include "skins/SkinProgress.h"
#include "skins/SwordSkins.h"

namespace rb {

StaticEvent<EndLevelUI> EndLevelUI::OnUpdateNewSkin("EndLevelUI.OnUpdateNewSkin");
bool EndLevelUI::isShowKeepSkinPanel = false;

// The trial flag is static and outlives the component, so it gets an explicit reset here.
void EndLevelUI::registerType(TypeRegistry& registry) {
    registry.add<EndLevelUI>("EndLevelUI")
        .field("_panel", &EndLevelUI::_panel, Need::Required)
        .field("_newSkinPanel", &EndLevelUI::_newSkinPanel, Need::Required)
        .field("_claimedSkinPanel", &EndLevelUI::_claimedSkinPanel, Need::Required)
        .field("_claimedSkins", &EndLevelUI::_claimedSkins)
        .field("_skinProgressPanel", &EndLevelUI::_skinProgressPanel, Need::Required)
        .field("_newSkinIcons", &EndLevelUI::_newSkinIcons)
        .field("_keepSkinPanel", &EndLevelUI::_keepSkinPanel, Need::Required)
        .field("_keepSkinIcons", &EndLevelUI::_keepSkinIcons)
        .field("_showDelay", &EndLevelUI::_showDelay)
        .reset([] { isShowKeepSkinPanel = false; })
        .stat("isShowKeepSkinPanel", [] { return nlohmann::json(isShowKeepSkinPanel); })
        .method("ClaimSkin", &EndLevelUI::ClaimSkin)
        .method("KeepSkin", &EndLevelUI::KeepSkin)
        .method("GoToNextLevel", &EndLevelUI::GoToNextLevel);
}

void EndLevelUI::onEnable() {
    SkinProgress::onOpenSkin.add<&EndLevelUI::OnOpenSkin>(this);
    NineBoxPanel::closeNineBoxPanel.add<&EndLevelUI::OnEndGame>(this);
}

void EndLevelUI::onDisable() {
    SkinProgress::onOpenSkin.remove<&EndLevelUI::OnOpenSkin>(this);
    NineBoxPanel::closeNineBoxPanel.remove<&EndLevelUI::OnEndGame>(this);
}

// Index -1 stands for no icon, so both icon sets start hidden. The keep panel is not touched here;
// InitKeepSkin sets it.
void EndLevelUI::start() {
    _panel->setActive(false);
    _newSkinPanel->setActive(false);
    _skinProgressPanel->setActive(true);
    showOnlyIcon(_newSkinIcons, -1);
    showOnlyIcon(_claimedSkins, -1);
}

bool EndLevelUI::panelShown() const {
    return _panel && _panel->activeInHierarchy();
}

int EndLevelUI::keyCount() const {
    return store().getInt(keys::kKeyCount);
}

// Skin ids count from 1 and the icon lists from 0, so id 3 shows icon 2. The claimed icon is
// prepared now, although its panel opens only in ClaimSkinCallback, which also needs the stored
// id. With three or more keys nothing changes.
void EndLevelUI::OnOpenSkin(int id) {
    if (keyCount() > 2) return;
    _skinProgressPanel->setActive(false);
    _newSkinPanel->setActive(true);
    setIconShown(_newSkinIcons, id - 1, true);
    setIconShown(_claimedSkins, id - 1, true);
    _claimedSkinId = id;
}

// The reward and the ad request come before the key check, so they happen even when three or more
// keys keep the panel from being started.
void EndLevelUI::OnEndGame() {
    Wallet::singleton->Add(kLevelReward);
    ADManager::ShowAD(engine(), ADName::ShowWinAndlose);
    if (keyCount() > 2) return;
    // The presence of the store key alone marks the skin as owned, whatever its value; an owned
    // skin is not offered again.
    if (isShowKeepSkinPanel && !store().hasKey(keys::openSkin(SwordSkins::keepId))) InitKeepSkin();
    // The keep offer is set up before the delay begins, so the panel opens with the right skin
    // panel already in place.
    startRoutine(ShowPanelWithDelay());
}

Routine EndLevelUI::ShowPanelWithDelay() {
    co_await WaitForSeconds(_showDelay);
    _panel->setActive(true);
}

// Shows either the keep offer or the progress display, never both, as the static flag says.
// Callers that want the offer closed must clear the flag first.
void EndLevelUI::InitKeepSkin() {
    const bool offer = isShowKeepSkinPanel;
    _keepSkinPanel->setActive(offer);
    _skinProgressPanel->setActive(!offer);
    setIconShown(_keepSkinIcons, SwordSkins::keepId - 1, offer);
}

// The flag is cleared before either branch, so InitKeepSkin closes the offer on both paths. After
// a yes the offer stays visible until the video's callback runs.
void EndLevelUI::KeepSkin(bool isKeep) {
    isShowKeepSkinPanel = false;
    if (!isKeep) {
        InitKeepSkin();
        return;
    }
    log().write("AD");
    ADManager::ShowAD(engine(), ADName::ShowVideo_KeepSkin,
                      ADCallBack::once(*this, &EndLevelUI::KeepSkinCallBack));
}

// Marks the trial skin as owned and selects it. The event is raised only if that skin was also the
// progress target, after both values are stored, so listeners can read the new state.
void EndLevelUI::KeepSkinCallBack() {
    ValueStore& values = store();
    values.setInt(keys::openSkin(SwordSkins::keepId), 1);
    values.setInt(keys::kChoicedSkinID, SwordSkins::keepId);
    if (values.hasKey(keys::kOpenedSkin) && values.getInt(keys::kOpenedSkin) == SwordSkins::keepId)
        OnUpdateNewSkin.raise();
    InitKeepSkin();
}

void EndLevelUI::ClaimSkin() {
    log().write("AD");
    ADManager::ShowAD(engine(), ADName::ShowVideo_ClaimSkin,
                      ADCallBack::once(*this, &EndLevelUI::ClaimSkinCallback));
}

void EndLevelUI::ClaimSkinCallback() {
    _newSkinPanel->setActive(false);
    _claimedSkinPanel->setActive(true);
    store().setInt(keys::openSkin(_claimedSkinId), 1);
}

// OnEndGame has already paid the base reward, so the plain path only moves on. With the video, the
// callback moves on instead.
void EndLevelUI::GoToNextLevel(bool isDouble) {
    if (isDouble) {
        log().write("AD");
        // This callback is not wrapped in once() like the skin ones; the _leaving flag handles
        // repeats.
        ADManager::ShowAD(engine(), ADName::ShowVideo_GoToNextLevel,
                          {*this, &EndLevelUI::DoubleRewardCallBack});
        return;
    }
    advance();
}

// Adds a second 70 coins, 140 for the level. The check has to stand before the payment, since the
// one in advance() would come too late to stop it.
void EndLevelUI::DoubleRewardCallBack() {
    if (_leaving) return;  // a repeated completion message pays once
    Wallet::singleton->Add(kLevelReward);
    advance();
}

// Once the next level is asked for, the scene is leaving: a second request in the same frame (a repeated
// completion message of the double-reward video) would skip a level.
void EndLevelUI::advance() {
    if (_leaving) return;
    _leaving = true;
    LevelProgress::singleton->GoToNextLevel();
    ++LevelProgress::gameCount;
}

}  // namespace rb
