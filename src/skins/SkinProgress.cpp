/*
 * Carries the target skin and its percentage from level to level through the store. Reaching the
 * finish adds points, saves them and redraws the bar; a full bar clears the saved value and raises
 * onOpenSkin. When EndLevelUI reports OnUpdateNewSkin, the next target is chosen and the display
 * starts again from zero.
 */
#include "skins/SkinProgress.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/SaveKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/CameraMovement.h"
#include "screens/EndLevelUI.h"
#include "skins/SkinIcons.h"

namespace rb {

StaticEvent<SkinProgress, int> SkinProgress::onOpenSkin("SkinProgress.onOpenSkin");

namespace {
constexpr float kFull = 100.0f;
}

void SkinProgress::registerType(TypeRegistry& registry) {
    registry.add<SkinProgress>("SkinProgress")
        .field("_progressPointsForCompletedLevel", &SkinProgress::_progressPointsForCompletedLevel)
        .field("_progressMenu", &SkinProgress::_progressMenu, Need::Required)
        .field("_skinIcons", &SkinProgress::_skinIcons)
        .field("_progressBar", &SkinProgress::_progressBar, Need::Required)
        .field("_progressText", &SkinProgress::_progressText, Need::Required);
}

void SkinProgress::onEnable() {
    CameraMovement::onReachedFinish.add<&SkinProgress::OnLevelEnd>(this);
    EndLevelUI::OnUpdateNewSkin.add<&SkinProgress::OnUpdateNewSkin>(this);
}

void SkinProgress::onDisable() {
    CameraMovement::onReachedFinish.remove<&SkinProgress::OnLevelEnd>(this);
    EndLevelUI::OnUpdateNewSkin.remove<&SkinProgress::OnUpdateNewSkin>(this);
}

void SkinProgress::start() {
    const ValueStore& values = store();
    _currentSkinID = 1;
    if (!values.hasKey(keys::kOpenedSkin)) {
        SetNewOpenedSkin();
    } else {
        _currentSkinID = values.getInt(keys::kOpenedSkin);
        // The target may have become owned by another route, such as the shop's random unlock; a
        // new one is then chosen and its progress starts at 0.
        if (values.hasKey(keys::openSkin(_currentSkinID))) SetNewOpenedSkin();
    }
    // Read after the target is settled, because SetNewOpenedSkin writes 0 to the saved progress.
    _currentSkinProgress = 0.0f;
    if (values.hasKey(keys::kSkinProgress)) _currentSkinProgress = values.getFloat(keys::kSkinProgress);
    showTargetIcon();
}

void SkinProgress::SetNewOpenedSkin() {
    ResetProgress();
    ValueStore& values = store();
    for (std::size_t n = 0; n < _skinIcons.size(); ++n) {
        const int id = static_cast<int>(n);
        // The key's presence alone means owned; its value is not read. The first id without a key
        // becomes the target.
        if (!values.hasKey(keys::openSkin(id))) {
            _currentSkinID = id;
            values.setInt(keys::kOpenedSkin, id);
            return;
        }
    }
    _progressMenu->setActive(false);
}

void SkinProgress::ResetProgress() {
    _currentSkinProgress = 0.0f;
    store().setFloat(keys::kSkinProgress, 0.0f);
}

void SkinProgress::showTargetIcon() {
    // Pictures start at skin 1: target 3 shows entry 2.
    showOnlyIcon(_skinIcons, _currentSkinID - 1);
}

void SkinProgress::showProgress() {
    _progressBar->setFillAmount(_currentSkinProgress / kFull);
    _progressText->setText(numberText(_currentSkinProgress) + "%");
}

void SkinProgress::OnLevelEnd() {
    // The cap makes the equality test below exact: with 30 points a level, 90 + 30 is stored as
    // 100, not 120. With the default 25, the fourth win fills the bar.
    _currentSkinProgress = std::min(_currentSkinProgress + _progressPointsForCompletedLevel, kFull);
    store().setFloat(keys::kSkinProgress, _currentSkinProgress);
    showProgress();
    if (_currentSkinProgress == kFull) {
        // Runs after showProgress, so the bar still reads 100% while the saved value is already 0.
        ResetProgress();
        // Cleared before the event, so its listeners already see the trial skin's keep offer
        // switched off.
        EndLevelUI::isShowKeepSkinPanel = false;
        onOpenSkin.raise(_currentSkinID);
    }
}

void SkinProgress::OnUpdateNewSkin() {
    SetNewOpenedSkin();
    showProgress();
    showTargetIcon();
}

}  // namespace rb
