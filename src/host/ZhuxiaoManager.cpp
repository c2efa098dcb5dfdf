/*
 * Ties a button to the host method "Zhuxiao". The base class drives it: each enable runs the
 * availability request, the first one also attaches the click handler, and the host's reply
 * decides whether the object stays on.
 */
#include "host/ZhuxiaoManager.h"

#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace rb {

void ZhuxiaoManager::registerType(TypeRegistry& registry) {
    registry.add<ZhuxiaoManager>("ZhuxiaoManager")
        .field("TestValue", static_cast<std::string ZhuxiaoManager::*>(&ZhuxiaoManager::TestValue))
        .check([](const ZhuxiaoManager& m) -> std::optional<std::string> {
            if (!m.gameObject().getComponent<Button>()) return "needs a Button on its object";
            return std::nullopt;
        })
        .hostMethod("setZhuxiao", &ZhuxiaoManager::setZhuxiao);
}

void ZhuxiaoManager::SetZhuxiao(const std::string& objectName, const std::string& answerMethod,
                                const std::string& value) {
    // Sends the request with TestValue as its last string; setZhuxiao(), different only in the
    // case of its first letter, takes the reply.
    ShowAD("SetZhuxiao", objectName, answerMethod, value);
}

void ZhuxiaoManager::askAvailability() {
    SetZhuxiao(gameObject().name(), "setZhuxiao", TestValue);
}

void ZhuxiaoManager::setZhuxiao(const std::string& value) {
    // Any other answer only says the feature is there: the button stays as it is.
    hideIfUnavailable(value);
}

void ZhuxiaoManager::Zhuxiao() {
    // Nothing comes back from this call: the base drops its result, so a failure goes unnoticed
    // here.
    ShowAD("Zhuxiao");
}

}  // namespace rb
