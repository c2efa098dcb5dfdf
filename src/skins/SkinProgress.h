#pragma once

#include <vector>

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class Image;
class Text;
class TypeRegistry;

// Every won level moves a bar toward one locked skin, the target ("openedSkin", the lowest skin not owned
// yet); the percentage is saved as "skinProgress". At 100 the target is offered on the level-end screen.
class SkinProgress : public Behaviour {
  public:
    // The bar reached 100; the payload is the target skin id.
    static StaticEvent<SkinProgress, int> onOpenSkin;

    void OnLevelEnd();
    void OnUpdateNewSkin();

    int currentSkinID() const { return _currentSkinID; }
    float currentSkinProgress() const { return _currentSkinProgress; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

  private:
    void SetNewOpenedSkin();
    void ResetProgress();
    void showTargetIcon();
    void showProgress();

    int _currentSkinID = 1;
    float _currentSkinProgress = 0.0f;
    float _progressPointsForCompletedLevel = 25.0f;
    Ref<GameObject> _progressMenu;
    std::vector<Ref<GameObject>> _skinIcons;
    Ref<Image> _progressBar;
    Ref<Text> _progressText;
};

}  // namespace rb
