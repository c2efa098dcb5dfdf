#pragma once

#include <vector>

#include "economy/BoxType.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class TypeRegistry;

// The chest room, opened instead of the nine boxes when a level is won with three keys: a key row, a top
// prize (a skin not owned yet) and chests that cost a key each. A video refills the keys; leaving throws
// the unspent keys away and moves on to the next level.
class KeyUI : public Behaviour {
  public:
    // The newest room.
    static Ref<KeyUI> singleton;

    int topPrizeSkinId() const { return _topPrizeSkinId; }
    // What the next opened chest holds; each read draws, and may claim the top prize.
    BoxType boxType();
    // A fresh coin amount on each read.
    int reward();
    int openChestsCount() const { return _openChestsCount; }

    void ShowMenu();
    void SelectTopPrize();
    void UpdateKeyIcons();
    void UpdateRewardButton();
    void AddKeys();
    void AddKeysCallBack();
    void Hide();

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    Routine ShowWithDelay();

    float _showDelay = 1.0f;
    Ref<GameObject> _panel;
    std::vector<Ref<GameObject>> _topPrizeIcons;
    std::vector<Ref<GameObject>> _currentKeysIcons;
    Ref<GameObject> _rewardButton;
    Ref<GameObject> _topPrizeTag;  // optional: the top prize's banner, taken down once the prize is won
    int _topPrizeSkinId = 0;
    bool _skinIsOpen = false;
    int _openChestsCount = 0;
    bool _leaving = false;
};

}  // namespace rb
