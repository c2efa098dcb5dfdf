#pragma once

#include <vector>

#include "platform/scene/Object.h"

namespace rb {

class Engine;
class GameObject;

// The skin content of a chest: its panel and one picture per skin id.
class SkinVariant {
  public:
    explicit SkinVariant(GameObject& skinPanel);

    // Reveals the room's top prize and makes it owned.
    void Show(Engine& engine);

    Ref<GameObject> panel;
    std::vector<Ref<GameObject>> skins;
};

}  // namespace rb
