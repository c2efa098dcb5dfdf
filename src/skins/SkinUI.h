#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class TypeRegistry;

// One tile of the skin shop: child 0 is the locked picture, child 1 the owned picture, and child 1 of that
// the selection frame. A click on an owned tile chooses its skin.
class SkinUI : public Behaviour {
  public:
    static StaticEvent<SkinUI, int> onChoiceSkin;

    int id() const { return _id; }
    bool isOpen() const { return _isOpen; }

    void Init();
    void Open();
    void Close();
    void OnClick();
    void OnChoice(int id);

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    int _id = 0;
    bool _isOpen = false;
    Ref<GameObject> _openIcon;
    Ref<GameObject> _closeIcon;
    Ref<GameObject> _frame;
};

}  // namespace rb
