#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// Puts the count into the combo banner: the kills of the open combo window ("3 连斩！" at the combo,
// "4 连斩！" at a kill after it, while the banner is up). Counts every kill, also those the combo itself
// ignores after its third, and starts again when the window closes or a run starts. Lives beside Sounds for
// the whole process and writes into the running level's banner label (`_label`, a path from the scene's
// root).
//
// Scene fields: _label.
class ComboCount : public Behaviour {
  public:
    void OnKill();
    void OnStartCombo();
    void OnEndCombo();
    int count() const { return count_; }

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void show(int kills);

    std::string _label = "Canvas/InGame/Panel/Combo/Label";
    int count_ = 0;
};

}  // namespace rb
