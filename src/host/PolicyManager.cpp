/*
 * Ties a button to the host's policy page. Enabling the object sends an availability request,
 * whose reply may hide it, while a click goes straight to the host without waiting for that reply.
 */
#include "host/PolicyManager.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace rb {

void PolicyManager::registerType(TypeRegistry& registry) {
    registry.add<PolicyManager>("PolicyManager")
        .field("TestValue", static_cast<std::string PolicyManager::*>(&PolicyManager::TestValue))
        .check([](const PolicyManager& m) -> std::optional<std::string> {
            if (!m.gameObject().getComponent<Button>()) return "needs a Button on its object";
            return std::nullopt;
        })
        .hostMethod("setPolicy", &PolicyManager::setPolicy);
}

void PolicyManager::SetPolicy(const std::string& objectName, const std::string& answerMethod,
                              const std::string& value) {
    ShowAD("SetPolicy", objectName, answerMethod, value);
}

void PolicyManager::askAvailability() {
    // The answer name has to match the one given to hostMethod() in registerType(), as the host
    // replies by that name.
    SetPolicy(gameObject().name(), "setPolicy", TestValue);
}

// Hiding switches the object off; if it is switched on again, the base's onEnable() asks the host
// anew.
void PolicyManager::setPolicy(const std::string& value) {
    // Any other answer only says the feature is there: the button stays as it is.
    hideIfUnavailable(value);
}

void PolicyManager::Policy() {
    ShowAD("Policy");
}

}  // namespace rb
