#pragma once

#include <vector>

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class TypeRegistry;

// The level's main menu: shows the menu panel until the first tap, the home page only in the first level
// scene after launch, and the consent panel; runs the trial-skin panel, which offers one skin for this
// run for a reward video: in the menu with a random skin, and mid-run when the sword touches a skin
// token, freezing the game until the player answers. Must not sit on or inside `_panel`.
class MainMenuUI : public Behaviour {
  public:
    // A trial-skin video was watched: the skin id to put on.
    static StaticEvent<MainMenuUI, int> onTrySkin;

    void CloseSkinTryPanel();
    void UseTrySkin();
    void TrySkinCallBack();
    void Yes();
    void No();

    void OnStartGame();
    void OnShowTrySkin(int id);

    int skinIndex() const { return _skinIndex; }
    GameObject* skinTryPanel() const { return _skinTryPanel.get(); }
    bool isThisPanelActive() const { return _isThisPanelActive; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

  private:
    static constexpr int kMenuOffers = 11;  // skins 1 to 11

    void RandomShowTrySkin();
    void showIcon(int index, bool shown);

    Ref<GameObject> policyPanel;
    Ref<GameObject> _panel;
    Ref<GameObject> _skinTryPanel;
    std::vector<Ref<GameObject>> _skinIcons;
    Ref<GameObject> homePage;
    int _skinIndex = 0;
    bool _isThisPanelActive = true;
};

}  // namespace rb
