#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class TypeRegistry;

// Counts the keys cut in this level, saves the keys held ("KeyCount", at most three) at every cut and
// shows its key panel for `_duration` seconds after each.
//
// Keys held = the count saved before the level + the keys cut in it, capped at three. The save and both
// key panels use that one number, so a level with two keys counts two (the saved count is not added to
// again at the second cut) and the panels never disagree.
class KeyCounter : public Behaviour {
  public:
    int currentCount() const { return _currentCount; }
    // Keys held now: what this level started with plus what it cut, capped at three.
    int heldKeys() const;

    void ShowMenu();
    void UpdateKeyIcons();
    void OnEndLevel();

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

  private:
    Routine ShowProcess();

    float _duration = 1.5f;
    Ref<GameObject> _menu;
    std::vector<Ref<GameObject>> _keyIcons;
    int _currentCount = 0;
    int _keysBefore = 0;
};

}  // namespace rb
