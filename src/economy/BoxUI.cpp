/*
 * Runs one prize box through a showing. Enabling it closes the box and draws a new amount; a click
 * then pays that amount into the wallet at once or, for an ad box, asks for a video whose callback
 * pays. Both the click and the callback test isOpen, so repeating either after the box is open
 * pays nothing.
 */
#include "economy/BoxUI.h"

#include "economy/CoinPrize.h"
#include "economy/Wallet.h"
#include "host/ADManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace rb {

StaticEvent<BoxUI> BoxUI::OnBoxOpen("BoxUI.OnBoxOpen");

void BoxUI::registerType(TypeRegistry& registry) {
    // onEnable() uses these children without testing them. Each count is tested before the child
    // behind it is reached.
    registry.add<BoxUI>("BoxUI").check([](const BoxUI& box) -> std::optional<std::string> {
        const GameObject& go = box.gameObject();
        if (go.childCount() < 3 || go.child(2).childCount() < 2 || !go.child(2).child(1).getComponent<Text>())
            return "a box needs child 0 (closed box), child 1 (ad marker) and child 2 (opened box) whose "
                   "child 1 carries a Text for the amount";
        return std::nullopt;
    });
}

void BoxUI::onEnable() {
    GameObject& go = gameObject();
    _BoxIcon = &go.child(0);
    AdIcon = &go.child(1);
    _rewardIcon = &go.child(2);
    _rewardCountText = _rewardIcon->child(1).getComponent<Text>();
    isOpen = false;
    isADBox = false;
    _BoxIcon->setActive(true);
    _rewardIcon->setActive(false);
    AdIcon->setActive(false);
    _reward = coinPrize(random());
    _rewardCountText->setText(std::to_string(_reward));
}

void BoxUI::OnPointerClick(const PointerEvent&) {
    if (isOpen) return;
    OpenBox();
    // For an ad box this is raised by the click that asks for the video; the callback does not
    // raise it.
    OnBoxOpen.raise();
}

void BoxUI::OpenBox() {
    if (isADBox) {
        log().write("广告宝箱");
        ADManager::ShowAD(engine(), ADName::ShowVideo_OpenSingleBox, {*this, &BoxUI::OpenSingleBoxCallBack});
        return;
    }
    open();
}

void BoxUI::OpenSingleBoxCallBack() {
    // A repeated completion message must not pay a box twice.
    if (isOpen) return;
    setAdBox(false);
    open();
}

void BoxUI::open() {
    isOpen = true;
    _BoxIcon->setActive(false);
    _rewardIcon->setActive(true);
    Wallet::singleton->Add(static_cast<float>(_reward));
}

void BoxUI::setAdBox(bool on) {
    isADBox = on;
    AdIcon->setActive(on);
}

}  // namespace rb
