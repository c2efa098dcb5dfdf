/*
 * Writes the day's coin amount on its label whenever it is enabled; SignPanelUI pays from the same
 * number and switches the mask on.
 */
#include "economy/SignItem.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace rb {

void SignItem::registerType(TypeRegistry& registry) {
    registry.add<SignItem>("SignItem")
        .field("signRewardNum", &SignItem::signRewardNum)
        .field("_moneyCount", &SignItem::_moneyCount, Need::Required)
        .field("mask", &SignItem::mask, Need::Required);
}

void SignItem::onEnable() {
    _moneyCount->setText(std::to_string(signRewardNum));
}

}  // namespace rb
