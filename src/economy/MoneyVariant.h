#pragma once

#include "platform/scene/Object.h"

namespace rb {

class Engine;
class GameObject;
class Text;

// The coin content of a chest: its panel and the label of the amount.
class MoneyVariant {
  public:
    MoneyVariant(GameObject& coinPanel, Text& amountLabel);

    // Reveals a fresh amount (25, 50, 75 or 100) and pays it into the wallet.
    void Show(Engine& engine);

    Ref<GameObject> panel;
    Ref<Text> rewardText;
};

}  // namespace rb
