/*
 * Draws the price and greys the button from the wallet's balance, once at start and again whenever
 * the wallet reports a change.
 */
#include "skins/UnlockRandomSkinButton.h"

#include "core/NumberText.h"
#include "economy/Wallet.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace rb {

void UnlockRandomSkinButton::registerType(TypeRegistry& registry) {
    registry.add<UnlockRandomSkinButton>("UnlockRandomSkinButton")
        .field("_gray", &UnlockRandomSkinButton::_gray, Need::Required)
        .field("_priceText", &UnlockRandomSkinButton::_priceText, Need::Required)
        .field("_price", &UnlockRandomSkinButton::_price);
}

void UnlockRandomSkinButton::onEnable() {
    Wallet::onChanged.add<&UnlockRandomSkinButton::UpdateUI>(this);
}

void UnlockRandomSkinButton::onDisable() {
    Wallet::onChanged.remove<&UnlockRandomSkinButton::UpdateUI>(this);
}

void UnlockRandomSkinButton::start() {
    UpdateUI();
}

void UnlockRandomSkinButton::UpdateUI() {
    // With a price of 500 a balance of 499 is grey and exactly 500 is not, the same limit as the
    // shop's badge. _price is a separate field from the shop's _unlockRandomPrice, so the two must
    // be changed together.
    _gray->setActive(_price > Wallet::singleton->count());
    _priceText->setText(numberText(_price));
}

}  // namespace rb
