#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class Text;
class TypeRegistry;

// One day of the sign-in calendar: its coin amount, the label showing it and the claimed-day mask.
class SignItem : public Behaviour {
  public:
    int signRewardNum = 0;
    Ref<GameObject> mask;

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;

  private:
    Ref<Text> _moneyCount;
};

}  // namespace rb
