#pragma once

#include <string>

#include "host/HostInfoElement.h"

namespace rb {

class TypeRegistry;

// A button that opens the host's more-games page. Shown while the host has it (the answer to SetMoreGame is
// not "-1"); a click calls the host method MoreGame.
//
// Scene fields: TestValue. Its object needs a Button.
class MoreGameManager : public HostInfoButton {
  public:
    void SetMoreGame(const std::string& objectName, const std::string& answerMethod,
                     const std::string& value);
    void setMoreGame(const std::string& value);
    void MoreGame();

    static void registerType(TypeRegistry& registry);

  protected:
    void askAvailability() override;
    void click() override { MoreGame(); }
};

}  // namespace rb
