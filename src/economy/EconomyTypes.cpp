#include "economy/EconomyTypes.h"

#include "economy/MoneyUI.h"
#include "economy/Wallet.h"

namespace rb {

void registerEconomyTypes(TypeRegistry& registry) {
    Wallet::registerType(registry);
    MoneyUI::registerType(registry);
}

}  // namespace rb
