#pragma once

#include <vector>

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class BoxUI;
class GameObject;
class TypeRegistry;

// The bonus panel of a won level with fewer than three keys: nine boxes of coins, the first two free, the
// rest opened by a single-box video each or three at random by another video. Closing it hands over to
// the level-end screen.
class NineBoxPanel : public Behaviour {
  public:
    // The newest panel.
    static Ref<NineBoxPanel> singleton;
    // The panel was closed (it is hidden by then).
    static StaticEvent<NineBoxPanel> closeNineBoxPanel;

    void OnShowNineBox();
    void ShowCloseButton();
    void UpdateBoxCount();
    void UpdateNineBox();
    void CloseNineBoxPanel();
    void OnVideoPlay();
    void RandomOpenBoxs();

    int boxOpenCount() const { return _boxOpenCount; }
    const std::vector<Ref<BoxUI>>& unlockBoxs() const { return _unlockBoxs; }

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;

  private:
    Routine ShowPanelWithDelay();

    Ref<GameObject> _closeButton;
    Ref<GameObject> _rewardButton;
    std::vector<Ref<BoxUI>> _boxs;
    Ref<GameObject> _nineBoxPanel;
    float _showDelay = 1.0f;
    std::vector<Ref<BoxUI>> _unlockBoxs;
    int _boxOpenCount = 0;
};

}  // namespace rb
