#pragma once

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/PointerHandlers.h"

namespace rb {

class GameObject;
class Text;
class TypeRegistry;

// One box of the nine-box panel: child 0 the closed box, child 1 the ad marker, child 2 the opened box
// with its coin amount on child 1 of it. Each showing draws the box's amount anew (25, 50, 75 or 100);
// a click opens a free box, or asks for the single-box video when the box has become an ad box.
class BoxUI : public Behaviour, public PointerClickHandler {
  public:
    // Raised after each handled click on a box.
    static StaticEvent<BoxUI> OnBoxOpen;

    bool isOpen = false;
    bool isADBox = false;

    void OpenBox();
    void OpenSingleBoxCallBack();
    // Marks the box as an ad box and shows its marker, or takes both away.
    void setAdBox(bool on);
    int shownReward() const { return _reward; }

    void OnPointerClick(const PointerEvent& event) override;

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;

  private:
    void open();

    Ref<GameObject> _BoxIcon;
    Ref<GameObject> AdIcon;
    Ref<GameObject> _rewardIcon;
    Ref<Text> _rewardCountText;
    int _reward = 0;
};

}  // namespace rb
