#include "economy/MoneyUI.h"

#include "core/NumberText.h"
#include "economy/Wallet.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace rb {

void MoneyUI::registerType(TypeRegistry& registry) {
    registry.add<MoneyUI>("MoneyUI").field("_currentMoney", &MoneyUI::_currentMoney, Need::Required);
}

void MoneyUI::start() {
    OnMoneyChanged();
}

void MoneyUI::onEnable() {
    Wallet::onChanged.add<&MoneyUI::OnMoneyChanged>(this);
}

void MoneyUI::onDisable() {
    Wallet::onChanged.remove<&MoneyUI::OnMoneyChanged>(this);
}

void MoneyUI::OnMoneyChanged() {
    // Every coin scene carries a wallet; a scene without one shows what the store holds.
    if (Wallet::singleton) _currentMoney->setText(numberText(Wallet::singleton->count()));
}

}  // namespace rb
