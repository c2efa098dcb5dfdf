#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class GameObject;
class TypeRegistry;

// Shows one skin model on the sword: the chosen one ("ChoicedSkinID"), or for the rest of the scene a
// trial skin earned by a video. Its object's children are the models, child k being skin id k. A trial is
// not saved; it leaves its id in keepId and opens the level-end screen's keep offer.
class SwordSkins : public Behaviour {
  public:
    // The last trial skin put on, in this process.
    static int keepId;

    void OnPickOtherSkin(int id);
    void OnUseTrySkin(int id);

    static void registerType(TypeRegistry& registry);

  protected:
    void onEnable() override;
    void start() override;
    void onDisable() override;

  private:
    // Shows or hides entry `id` when there is one; a skin id the sword has no model for is skipped.
    void setShown(int id, bool shown);
    // The saved "ChoicedSkinID" (0 when missing).
    int chosenSkin() const;

    std::vector<Ref<GameObject>> _skins;
    int _lastSkinId = -1;
};

}  // namespace rb
