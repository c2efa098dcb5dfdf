#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Image;
class Text;
class Transform;
class TypeRegistry;

// The display of a run: the level number, a bar that fills as the rider nears the end of the route (by
// the straight line to the last point), the combo banner and a button back to the level's menu. It also
// requests the timed interstitial after every 30 seconds of game time in the scene.
class InGameUI : public Behaviour {
  public:
    static constexpr float kInterstitialSeconds = 30.0f;

    void GoMainMenu();

    void OnStartCombo();
    void OnEndCombo();
    void OnStartGame();
    void OnEndGame();

    float timer() const { return _timer; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDisable() override;

  private:
    Ref<GameObject> _panel;
    Ref<Image> _levelProgress;
    Ref<Text> _currentLevelProgress;
    Ref<Text> _currentLevel;
    Ref<GameObject> _comboEffect;
    Ref<Transform> _playerTransform;
    Ref<Transform> _endPoint;
    float _baseDistance = 0.0f;
    float _timer = 0.0f;
};

}  // namespace rb
