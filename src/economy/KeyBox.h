#pragma once

#include <optional>

#include "economy/MoneyVariant.h"
#include "economy/SkinVariant.h"
#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace rb {

class GameObject;
class TypeRegistry;

// A chest of the chest room: child 0 the lock, child 1 the coin panel (its child 2 the amount label),
// child 2 the skin panel (its children from 1 on the pictures of skin 0, 1, ...). A click spends a key
// and reveals coins or the room's top prize.
class KeyBox : public Behaviour, public PointerClickHandler {
  public:
    // Any chest opened.
    static StaticEvent<KeyBox> onOpenChest;

    bool isOpen() const { return _isOpen; }

    void OnPointerClick(const PointerEvent& event) override;

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;

  private:
    Ref<GameObject> _lockPanel;
    std::optional<MoneyVariant> _moneyVariant;
    std::optional<SkinVariant> _skinVariant;
    bool _isOpen = false;
    bool _isInitiated = false;
};

}  // namespace rb
