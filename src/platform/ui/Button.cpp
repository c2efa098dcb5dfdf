/*
 * Routes a pointer click to a button's listeners. OnPointerClick checks the button's state, tells
 * the one observer shared by all buttons, then calls invoke, which code may also call directly
 * without those first two steps.
 */
#include "platform/ui/Button.h"

#include "platform/events/ClassStatics.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

namespace {

Button::ClickObserver& clickObserver() {
    static Button::ClickObserver observer;
    // The static token makes the reset register just once, on first use.
    static const int token = ClassStatics::add([] { clickObserver() = nullptr; });
    (void)token;
    return observer;
}

}  // namespace

void Button::setClickObserver(ClickObserver observer) {
    clickObserver() = std::move(observer);
}

void Button::registerType(TypeRegistry& registry) {
    registry.add<Button>("Button")
        .field("interactable", &Button::interactable_)
        .field("onClick", &Button::bindings_)
        .field("pressedColor", &Button::pressedColor_)
        .field("disabledColor", &Button::disabledColor_)
        .field("pressedScale", &Button::pressedScale_);
}

glm::vec4 Button::lookTint() const {
    // Tested first, so a button disabled while held shows the disabled tint.
    if (!interactable_) return disabledColor_;
    return pressed_ ? pressedColor_ : glm::vec4(1.0f);
}

void Button::addListener(std::function<void()> listener) {
    // An empty function is dropped here because calling it in invoke would throw.
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::removeAllListeners() {
    listeners_.clear();
}

void Button::invoke() {
    // Listeners may add listeners or change the bindings: call the ones there were when the click came.
    const std::vector<ButtonBinding> bound = bindings_;
    // With these copies, a listener that calls removeAllListeners does not cut the current click
    // short.
    const std::vector<std::function<void()>> added = listeners_;
    for (const ButtonBinding& b : bound) {
        // A failed binding is logged and the remaining listeners still run.
        if (auto fault = b.invoke()) log().write("Button \"" + gameObject().path() + "\": " + *fault);
    }
    for (const auto& fn : added) fn();
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    if (!interactable_ || !isActiveAndEnabled()) return;
    if (const ClickObserver& observer = clickObserver()) observer(*this);
    invoke();
}

}  // namespace rb
