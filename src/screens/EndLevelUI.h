#pragma once

#include <vector>

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class TypeRegistry;

// The screen of a won level, started when the nine-box panel closes: pays 70 coins, shows its panel after
// `_showDelay` with one skin panel (the progress display, the new-skin offer when the bar has just filled,
// or the offer to keep this run's trial skin), and moves on to the next level, the reward doubled by a
// video if the player likes.
class EndLevelUI : public Behaviour {
  public:
    // A kept trial skin was the skin progress target.
    static StaticEvent<EndLevelUI> OnUpdateNewSkin;
    // A trial skin was put on and its keep offer is still open; outlives scene loads.
    static bool isShowKeepSkinPanel;

    static constexpr float kLevelReward = 70.0f;

    void OnOpenSkin(int id);
    void OnEndGame();
    void ClaimSkin();
    void ClaimSkinCallback();
    void KeepSkin(bool isKeep);
    void KeepSkinCallBack();
    void GoToNextLevel(bool isDouble);
    void DoubleRewardCallBack();

    int claimedSkinId() const { return _claimedSkinId; }
    // The level-end panel is up (after the level's end and its delay).
    bool panelShown() const;

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

  private:
    void InitKeepSkin();
    Routine ShowPanelWithDelay();
    void advance();
    int keyCount() const;

    Ref<GameObject> _panel;
    Ref<GameObject> _newSkinPanel;
    Ref<GameObject> _claimedSkinPanel;
    std::vector<Ref<GameObject>> _claimedSkins;
    Ref<GameObject> _skinProgressPanel;
    std::vector<Ref<GameObject>> _newSkinIcons;
    Ref<GameObject> _keepSkinPanel;
    std::vector<Ref<GameObject>> _keepSkinIcons;
    float _showDelay = 0.5f;
    int _claimedSkinId = 0;
    bool _leaving = false;
};

}  // namespace rb
