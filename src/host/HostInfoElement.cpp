/*
 * Holds the host calls the information elements share: a request carries the object's name and an
 * answer method, and the answer "-1" switches the object off. Buttons also add their click
 * listener once.
 */
#include "host/HostInfoElement.h"

#include "platform/host/HostBridge.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace rb {

void HostInfoElement::ShowAD(const std::string& method, const std::string& objectName,
                             const std::string& answerMethod, const std::string& value) {
    (void)service<HostBridge>().call(method, {objectName, answerMethod, value});
}

void HostInfoElement::askHost(const std::string& request, const std::string& answerMethod) {
    ShowAD(request, gameObject().name(), answerMethod, TestValue);
}

bool HostInfoElement::hideIfUnavailable(const std::string& value) {
    // An exact text match: an empty answer counts as available.
    if (value != "-1") return false;
    log().write("隐藏" + gameObject().name());
    gameObject().setActive(false);
    return true;
}

void HostInfoButton::ShowAD(const std::string& method) {
    (void)service<HostBridge>().call(method);
}

void HostInfoButton::onEnable() {
    // Comes before the early return, so each enable asks again while the listener is added once; a
    // second listener would run click twice per press.
    askAvailability();
    if (FirstEnable) return;
    FirstEnable = true;
    // Scenes must give it a button (checked at load); one added in code may not have come yet.
    if (Button* button = gameObject().getComponent<Button>()) button->addListener([this] { click(); });
}

}  // namespace rb
