/*
 * Ties a button to the host's more-games feature. The base's onEnable() asks for availability
 * through the hook here, the reply arrives at setMoreGame(), and a click leads to the
 * argument-free host call.
 */
#include "host/MoreGameManager.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace rb {

void MoreGameManager::registerType(TypeRegistry& registry) {
    registry.add<MoreGameManager>("MoreGameManager")
        .field("TestValue", static_cast<std::string MoreGameManager::*>(&MoreGameManager::TestValue))
        .check([](const MoreGameManager& m) -> std::optional<std::string> {
            // The base attaches its click handler only if it finds a Button; without one the
            // element would show but never react.
            if (!m.gameObject().getComponent<Button>()) return "needs a Button on its object";
            return std::nullopt;
        })
        .hostMethod("setMoreGame", &MoreGameManager::setMoreGame);
}

void MoreGameManager::SetMoreGame(const std::string& objectName, const std::string& answerMethod,
                                  const std::string& value) {
    ShowAD("SetMoreGame", objectName, answerMethod, value);
}

void MoreGameManager::askAvailability() {
    SetMoreGame(gameObject().name(), "setMoreGame", TestValue);
}

void MoreGameManager::setMoreGame(const std::string& value) {
    // Any other answer only says the feature is there: the button stays as it is.
    hideIfUnavailable(value);
}

void MoreGameManager::MoreGame() {
    // One argument picks the overload that passes nothing to the host; SetMoreGame() uses the one
    // with four.
    ShowAD("MoreGame");
}

}  // namespace rb
