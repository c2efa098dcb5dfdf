/*
 * Hands one registry to each economy type in turn, from the wallet to the sign-in items. Every
 * type describes itself in its own registerType, so a type added to this group needs a call here
 * as well.
 */
#include "economy/EconomyTypes.h"

#include "economy/BoxUI.h"
#include "economy/KeyBox.h"
#include "economy/KeyCountUI.h"
#include "economy/KeyCounter.h"
#include "economy/KeyUI.h"
#include "economy/MoneyUI.h"
#include "economy/NineBoxPanel.h"
#include "economy/SignItem.h"
#include "economy/SignPanelUI.h"
#include "economy/Wallet.h"

namespace rb {

void registerEconomyTypes(TypeRegistry& registry) {
    Wallet::registerType(registry);
    MoneyUI::registerType(registry);
    KeyCounter::registerType(registry);
    KeyCountUI::registerType(registry);
    NineBoxPanel::registerType(registry);
    BoxUI::registerType(registry);
    KeyUI::registerType(registry);
    KeyBox::registerType(registry);
    SignPanelUI::registerType(registry);
    SignItem::registerType(registry);
}

}  // namespace rb
