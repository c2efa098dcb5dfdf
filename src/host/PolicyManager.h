#pragma once

#include <string>

#include "host/HostInfoElement.h"

namespace rb {

class TypeRegistry;

// A button that opens the host's privacy-policy page. Shown while the host has it (the answer to SetPolicy is
// not "-1"); a click calls the host method Policy.
//
// Scene fields: TestValue. Its object needs a Button.
class PolicyManager : public HostInfoButton {
  public:
    void SetPolicy(const std::string& objectName, const std::string& answerMethod, const std::string& value);
    void setPolicy(const std::string& value);
    void Policy();

    static void registerType(TypeRegistry& registry);

  protected:
    void askAvailability() override;
    void click() override { Policy(); }
};

}  // namespace rb
