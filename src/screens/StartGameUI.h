#pragma once

#include "platform/scene/Behaviour.h"

namespace rb {

class TypeRegistry;

// The start button of the home page: ends the first-game state, hides its own object and requests the
// start placement.
class StartGameUI : public Behaviour {
  public:
    void StartGame();

    static void registerType(TypeRegistry& registry);
};

}  // namespace rb
