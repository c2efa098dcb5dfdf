/*
 * Runs the chest room: it opens after the finish if enough keys are stored, picks a skin as top
 * prize and decides what each chest pays. The key count lives in the value store, not here, so the
 * row is redrawn from the store after every opened chest and after a refill. The prize has to be
 * picked before chests are opened, since an id of 0 makes every chest pay coins.
 */
#include "economy/KeyUI.h"

#include "core/LevelProgress.h"
#include "core/SaveKeys.h"
#include "economy/CoinPrize.h"
#include "economy/KeyBox.h"
#include "economy/KeyIcons.h"
#include "host/ADManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "run/CameraMovement.h"
#include "skins/SkinIcons.h"

namespace rb {

Ref<KeyUI> KeyUI::singleton;

namespace {
constexpr int kChestsWithButton = 9;
}

void KeyUI::registerType(TypeRegistry& registry) {
    registry.add<KeyUI>("KeyUI")
        .field("_showDelay", &KeyUI::_showDelay)
        .field("_panel", &KeyUI::_panel, Need::Required)
        .field("_topPrizeIcons", &KeyUI::_topPrizeIcons)
        .field("_currentKeysIcons", &KeyUI::_currentKeysIcons, Need::Required)
        .field("_rewardButton", &KeyUI::_rewardButton, Need::Required)
        .field("_topPrizeTag", &KeyUI::_topPrizeTag)
        .check([](const KeyUI& k) -> std::optional<std::string> {
            if (k._currentKeysIcons.size() < kMaxKeys)
                return "_currentKeysIcons needs the three filled-key icons first";
            return std::nullopt;
        })
        .reset([] { singleton = nullptr; })
        .singleton("singleton", [] { return singleton.get(); })
        .method("AddKeys", &KeyUI::AddKeys)
        .method("Hide", &KeyUI::Hide);
}

void KeyUI::awake() {
    singleton = this;
}

void KeyUI::onEnable() {
    CameraMovement::onReachedFinish.add<&KeyUI::ShowMenu>(this);
    KeyBox::onOpenChest.add<&KeyUI::UpdateKeyIcons>(this);
    KeyBox::onOpenChest.add<&KeyUI::UpdateRewardButton>(this);
}

void KeyUI::onDisable() {
    CameraMovement::onReachedFinish.remove<&KeyUI::ShowMenu>(this);
    KeyBox::onOpenChest.remove<&KeyUI::UpdateKeyIcons>(this);
    KeyBox::onOpenChest.remove<&KeyUI::UpdateRewardButton>(this);
}

void KeyUI::ShowMenu() {
    // NineBoxPanel makes the opposite test on the same stored count, so a finish with 3 keys leads
    // here and one with 2 leads there.
    if (store().getInt(keys::kKeyCount) < kMaxKeys) return;
    startRoutine(ShowWithDelay());
}

Routine KeyUI::ShowWithDelay() {
    co_await WaitForSeconds(_showDelay);
    _panel->setActive(true);
    SelectTopPrize();
    UpdateKeyIcons();
}

void KeyUI::SelectTopPrize() {
    const ValueStore& values = store();
    std::vector<int> unowned;
    for (std::size_t i = 0; i < _topPrizeIcons.size(); ++i) {
        if (!values.hasKey(keys::openSkin(static_cast<int>(i)))) unowned.push_back(static_cast<int>(i));
    }
    // With every skin owned the id keeps its value, 0 in a new room, and boxType() then gives
    // coins only.
    if (unowned.empty()) return;
    // The upper end of range() is exclusive, so the draw is a valid index into the unowned ids.
    _topPrizeSkinId = unowned[static_cast<std::size_t>(random().range(0, static_cast<int>(unowned.size())))];
    showOnlyIcon(_topPrizeIcons, _topPrizeSkinId);
}

void KeyUI::UpdateKeyIcons() {
    showKeyIcons(_currentKeysIcons, store().getInt(keys::kKeyCount));
}

void KeyUI::UpdateRewardButton() {
    ++_openChestsCount;
    // The eighth chest still leaves the button up (8 < 9); the ninth takes it down.
    _rewardButton->setActive(_openChestsCount < kChestsWithButton);
}

BoxType KeyUI::boxType() {
    // Half of the draws end here as coins. The other half give the skin, but only once per room,
    // so a caller should ask once per chest and keep the answer.
    if (random().range(0, 2) == 1) return BoxType::reward;
    if (_skinIsOpen || _topPrizeSkinId == 0) return BoxType::reward;
    _skinIsOpen = true;
    if (_topPrizeTag) _topPrizeTag->setActive(false);
    return BoxType::skin;
}

int KeyUI::reward() {
    return coinPrize(random());
}

void KeyUI::AddKeys() {
    log().write("AD");
    ADManager::ShowAD(engine(), ADName::ShowVideo_AddKeys, ADCallBack::once(*this, &KeyUI::AddKeysCallBack));
}

void KeyUI::AddKeysCallBack() {
    // Sets the count instead of adding to it: 1 key left becomes 3, not 4.
    store().setInt(keys::kKeyCount, kMaxKeys);
    UpdateKeyIcons();
}

// Leaving loads the next level after this frame; a second press before then would skip one.
void KeyUI::Hide() {
    if (_leaving) return;
    _leaving = true;
    // The store is cleared before the level change, because the next level's KeyCounter takes its
    // base from it.
    store().setInt(keys::kKeyCount, 0);
    LevelProgress::singleton->GoToNextLevel();
}

}  // namespace rb
