/*
 * Reveals a chest's coins and pays them through the scene's Wallet.
 */
#include "economy/MoneyVariant.h"

#include "economy/KeyUI.h"
#include "economy/Wallet.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"

namespace rb {

MoneyVariant::MoneyVariant(GameObject& coinPanel, Text& amountLabel)
    : panel(&coinPanel), rewardText(&amountLabel) {}

void MoneyVariant::Show(Engine& engine) {
    panel->setActive(true);
    // reward draws again on each call, so it is read once to keep the label, the payment and the
    // log equal.
    const int amount = KeyUI::singleton->reward();
    rewardText->setText(std::to_string(amount));
    Wallet::singleton->Add(static_cast<float>(amount));
    engine.log().write("add " + std::to_string(amount) + " coins");
}

}  // namespace rb
