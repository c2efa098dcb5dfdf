/*
 * Asks the host for the mail name on each enable and writes the answer, joined to the configured
 * mail domain, into the label. The answer comes back through the registered host method setEmail.
 */
#include "host/EmailManager.h"

#include "platform/scene/Engine.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rb {

void EmailManager::registerType(TypeRegistry& registry) {
    registry.add<EmailManager>("EmailManager")
        .field("TestValue", static_cast<std::string EmailManager::*>(&EmailManager::TestValue))
        .field("EmailNum", &EmailManager::EmailNum, Need::Required)
        .hostMethod("setEmail", &EmailManager::setEmail);
}

void EmailManager::SetEmail(const std::string& objectName, const std::string& answerMethod,
                            const std::string& value) {
    ShowAD("SetEmail", objectName, answerMethod, value);
}

void EmailManager::onEnable() {
    // The method name sent here must stay equal to the one given to hostMethod in registerType.
    SetEmail(gameObject().name(), "setEmail", TestValue);
    if (Button* button = gameObject().getComponent<Button>()) button->setEnabled(false);
}

void EmailManager::setEmail(const std::string& value) {
    // After "-1" the object is already off, so the label text is left alone.
    if (hideIfUnavailable(value)) return;
    // Required by the scene; one made in code may lack it.
    if (!EmailNum) return;
    EmailNum->setText("客服邮箱：" + value + "@" + engine().settings().host.mailDomain);
}

}  // namespace rb
