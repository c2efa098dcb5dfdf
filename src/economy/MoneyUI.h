#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Text;
class TypeRegistry;

// The label that shows the wallet's balance: written on its first frame and after each change while
// enabled.
class MoneyUI : public Behaviour {
  public:
    static void registerType(TypeRegistry& registry);

  protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void OnMoneyChanged();

    Ref<Text> _currentMoney;
};

}  // namespace rb
