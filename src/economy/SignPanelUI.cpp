/*
 * Runs the daily sign-in: loads the last claim and the claim count, decides whether a new claim is
 * open, pays it and saves the result. The plain and the video path both end in the same recording
 * step, which closes the day. The stored values have to be loaded before the masks and claim looks
 * are drawn, because both are worked out from them.
 */
#include "economy/SignPanelUI.h"

#include "core/LevelProgress.h"
#include "economy/SignItem.h"
#include "economy/Wallet.h"
#include "host/ADManager.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "platform/time/DateTime.h"
#include "run/Sounds.h"

namespace rb {

namespace {
constexpr int kCycleDays = 7;

}  // namespace

void SignPanelUI::registerType(TypeRegistry& registry) {
    registry.add<SignPanelUI>("SignPanelUI")
        .field("_signItems", &SignPanelUI::_signItems, Need::Required)
        .field("_signPanel", &SignPanelUI::_signPanel, Need::Required)
        .field("_claimedLooks", &SignPanelUI::_claimedLooks)
        .method("ShowSignPanel", &SignPanelUI::ShowSignPanel)
        .method("CloseSignPanel", &SignPanelUI::CloseSignPanel)
        .method("OnSignClick", &SignPanelUI::OnSignClick);
}

void SignPanelUI::onEnable() {
    if (LevelProgress::gameCount == 1) ShowSignPanel();
    InitTimeData();
    UpdateSignItem();
    showClaimState();
}

void SignPanelUI::showClaimState() {
    const bool done = !IsOneDay();
    for (const auto& look : _claimedLooks) {
        if (look) look->setActive(done);
    }
}

void SignPanelUI::InitTimeData() {
    ValueStore& values = store();
    // Taken once per enable; the claim test and the saved date both use this value.
    _today = clock().now();
    _signNum = values.getInt(SignNumPrefs);
    // The earliest date stands for no claim yet, so a missing or unreadable entry leaves today's
    // claim open.
    _lastDay = DateTime::minValue();
    if (values.hasKey(SignDataPrefs)) {
        const std::string text = values.getString(SignDataPrefs);
        if (const std::optional<DateTime> parsed = DateTime::parse(text)) {
            _lastDay = *parsed;
        } else {
            log().write("sign-in: unreadable \"LastDay\" \"" + text + "\", taken as no claim yet");
        }
    }
}

void SignPanelUI::ShowSignPanel() {
    ADManager::ShowAD(engine(), ADName::ShowSign);
    _signPanel->setActive(true);
}

void SignPanelUI::CloseSignPanel() {
    _signPanel->setActive(false);
}

void SignPanelUI::UpdateSignItem() {
    // A count of 3 masks items 0 to 2. Masks are only switched on here, never off.
    for (std::size_t i = 0; i < _signItems.size() && static_cast<int>(i) < _signNum; ++i) {
        if (_signItems[i] && _signItems[i]->mask) _signItems[i]->mask->setActive(true);
    }
}

bool SignPanelUI::IsOneDay() const {
    // Calendar dates are compared, not elapsed hours: a claim at 23:59 allows another at 00:01. If
    // the clock was set back to before the last claim, the test below refuses.
    if (_lastDay.date() == _today.date()) return false;
    return _lastDay < _today;
}

void SignPanelUI::OnSignClick(bool isDouble) {
    if (!IsOneDay()) {
        log().write("不可以领取！");
        return;
    }
    log().write("可以领取！");
    GetSignReward(isDouble);
}

void SignPanelUI::GetSignReward(bool isDouble) {
    // A stored count from another build may run past the calendar; such a claim pays the last day.
    const std::size_t item = std::min(static_cast<std::size_t>(std::max(_signNum, 0)), _signItems.size() - 1);
    // Kept in a field because the video callback doubles it later: 50 becomes 100.
    _currentReword = _signItems[item]->signRewardNum;
    if (!isDouble) {
        log().write("领取了" + std::to_string(_currentReword));
        Wallet::singleton->Add(static_cast<float>(_currentReword));
        recordClaim();
        return;
    }
    log().write("AD");
    ADManager::ShowAD(engine(), ADName::ShowVideo_Sign, {*this, &SignPanelUI::GetSignCallBack});
}

void SignPanelUI::GetSignCallBack() {
    // The video may complete after the day was claimed plainly; a day pays once.
    if (!IsOneDay()) return;
    _currentReword *= 2;
    Wallet::singleton->Add(static_cast<float>(_currentReword));
    recordClaim();
}

void SignPanelUI::recordClaim() {
    if (Sounds::singleton) Sounds::singleton->PlaySignIn();
    // Has to come first: the masks read the raised count and the claim looks read the new last
    // day.
    ResetLastDay();
    UpdateSignItem();
    showClaimState();
}

void SignPanelUI::ResetLastDay() {
    ValueStore& values = store();
    _lastDay = _today;
    ++_signNum;
    values.setString(SignDataPrefs, _today.toString());
    values.setInt(SignNumPrefs, _signNum);
    // After the seventh claim only the stored count goes. _signNum stays 7, so all seven masks
    // show until the next load starts a new cycle.
    if (_signNum >= kCycleDays) values.deleteKey(SignNumPrefs);
}

}  // namespace rb
