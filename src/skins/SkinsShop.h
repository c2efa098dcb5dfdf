#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class SkinUI;
class TypeRegistry;

// The skin shop: a tile per skin (owned ones can be chosen), a random unlock of a locked skin for coins,
// a video that pays 200 coins, a preview of the chosen skin and a badge while an unlock is affordable.
// Its creation makes the default skin 0 owned.
class SkinsShop : public Behaviour {
  public:
    static constexpr float kVideoReward = 200.0f;

    void ShowMenu();
    void HideMenu();
    void OpenRandom();
    void AddReward();
    void AddRewardCallBack();
    void OnChoiceSkin(int id);
    void UpdateAttantoinIcon();

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;

  private:
    Ref<GameObject> _menu;
    float _unlockRandomPrice = 500.0f;
    std::vector<Ref<SkinUI>> _skins;
    std::vector<Ref<GameObject>> _skinIcons;
    Ref<GameObject> _attantoinIcon;
    int _previousSkinIconID = 0;
};

}  // namespace rb
