/*
 * Offers the bonus boxes after a finish with too few keys for the chest room. Each opened box
 * raises an event that drives the panel: it counts the box, brings up the buttons and turns the
 * boxes still closed into ad boxes. The list of those closed boxes is rebuilt on each event and is
 * the pool a rewarded video draws from.
 */
#include "economy/NineBoxPanel.h"

#include "core/SaveKeys.h"
#include "economy/BoxUI.h"
#include "host/ADManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "run/CameraMovement.h"

namespace rb {

Ref<NineBoxPanel> NineBoxPanel::singleton;
StaticEvent<NineBoxPanel> NineBoxPanel::closeNineBoxPanel("NineBoxPanel.closeNineBoxPanel");

void NineBoxPanel::registerType(TypeRegistry& registry) {
    registry.add<NineBoxPanel>("NineBoxPanel")
        .field("_closeButton", &NineBoxPanel::_closeButton, Need::Required)
        .field("_rewardButton", &NineBoxPanel::_rewardButton, Need::Required)
        .field("_boxs", &NineBoxPanel::_boxs, Need::Required)
        .field("_nineBoxPanel", &NineBoxPanel::_nineBoxPanel, Need::Required)
        .field("_showDelay", &NineBoxPanel::_showDelay)
        .reset([] { singleton = nullptr; })
        .singleton("singleton", [] { return singleton.get(); })
        .method("CloseNineBoxPanel", &NineBoxPanel::CloseNineBoxPanel)
        .method("OnVideoPlay", &NineBoxPanel::OnVideoPlay);
}

void NineBoxPanel::awake() {
    singleton = this;
}

void NineBoxPanel::onEnable() {
    _boxOpenCount = 0;
    _closeButton->setActive(false);
    _rewardButton->setActive(false);
    CameraMovement::onReachedFinish.add<&NineBoxPanel::OnShowNineBox>(this);
    // The order of these three matters. ShowCloseButton tests the count before the new box is
    // added, and UpdateNineBox tests it afterwards. On the second box the first sees 1 and the
    // last sees 2, so the buttons and the ad marks arrive together.
    BoxUI::OnBoxOpen.add<&NineBoxPanel::ShowCloseButton>(this);
    BoxUI::OnBoxOpen.add<&NineBoxPanel::UpdateBoxCount>(this);
    BoxUI::OnBoxOpen.add<&NineBoxPanel::UpdateNineBox>(this);
}

void NineBoxPanel::onDisable() {
    CameraMovement::onReachedFinish.remove<&NineBoxPanel::OnShowNineBox>(this);
    BoxUI::OnBoxOpen.remove<&NineBoxPanel::ShowCloseButton>(this);
    BoxUI::OnBoxOpen.remove<&NineBoxPanel::UpdateBoxCount>(this);
    BoxUI::OnBoxOpen.remove<&NineBoxPanel::UpdateNineBox>(this);
}

void NineBoxPanel::start() {
    _nineBoxPanel->setActive(false);
}

void NineBoxPanel::OnShowNineBox() {
    const int keyCount = store().getInt(keys::kKeyCount);
    // With 3 keys KeyUI opens its room on the same event, so this panel stays down.
    if (keyCount > 2) return;
    log().write(std::to_string(keyCount));
    startRoutine(ShowPanelWithDelay());
}

Routine NineBoxPanel::ShowPanelWithDelay() {
    co_await WaitForSeconds(_showDelay);
    log().write("显示九宫格");
    _nineBoxPanel->setActive(true);
}

void NineBoxPanel::ShowCloseButton() {
    if (_boxOpenCount >= 1) {
        _closeButton->setActive(true);
        _rewardButton->setActive(true);
    }
}

void NineBoxPanel::UpdateBoxCount() {
    ++_boxOpenCount;
}

void NineBoxPanel::UpdateNineBox() {
    // Cleared before the early return, so the pool is empty until two boxes are open.
    _unlockBoxs.clear();
    if (_boxOpenCount <= 1) return;
    for (const Ref<BoxUI>& box : _boxs) {
        if (!box || box->isOpen) continue;
        box->setAdBox(true);
        _unlockBoxs.push_back(box);
    }
}

void NineBoxPanel::OnVideoPlay() {
    log().write("AD");
    ADManager::ShowAD(engine(), ADName::ShowVideo_OpenThreeBoxs,
                      ADCallBack::once(*this, &NineBoxPanel::RandomOpenBoxs));
}

void NineBoxPanel::RandomOpenBoxs() {
    for (int round = 0; round < 3; ++round) {
        // Collected anew each round, as the box just opened must drop out. With two boxes left,
        // the third round finds none and returns. Being a local copy, the list also holds steady
        // while UpdateNineBox() rebuilds _unlockBoxs.
        std::vector<Ref<BoxUI>> closed;
        for (const Ref<BoxUI>& box : _unlockBoxs) {
            if (box && !box->isOpen) closed.push_back(box);
        }
        if (closed.empty()) return;
        BoxUI& box = *closed[static_cast<std::size_t>(random().range(0, static_cast<int>(closed.size())))];
        // The ad mark comes off first, so the box is no longer an ad box when OpenBox() runs.
        box.setAdBox(false);
        box.OpenBox();
        UpdateNineBox();
    }
}

void NineBoxPanel::CloseNineBoxPanel() {
    _nineBoxPanel->setActive(false);
    closeNineBoxPanel.raise();
}

}  // namespace rb
