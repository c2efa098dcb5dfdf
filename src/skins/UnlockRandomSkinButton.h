#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class Text;
class TypeRegistry;

// The random-unlock button's price label and the grey overlay shown while the price is not affordable.
// The overlay is only a picture: the wallet alone decides whether a purchase happens.
class UnlockRandomSkinButton : public Behaviour {
  public:
    void UpdateUI();

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

  private:
    Ref<GameObject> _gray;
    Ref<Text> _priceText;
    float _price = 500.0f;
};

}  // namespace rb
