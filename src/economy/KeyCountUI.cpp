/*
 * Raises a key panel when a key is cut and lowers it again after a delay. The event handler only
 * starts a routine; the per-frame update redraws the icons for as long as the panel is active,
 * reading the number from another component instead of counting here.
 */
#include "economy/KeyCountUI.h"

#include "economy/KeyCounter.h"
#include "economy/KeyIcons.h"
#include "enemies/CollectableKey.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"

namespace rb {

void KeyCountUI::registerType(TypeRegistry& registry) {
    registry.add<KeyCountUI>("KeyCountUI")
        .field("_duration", &KeyCountUI::_duration)
        .field("_menu", &KeyCountUI::_menu, Need::Required)
        .field("_keyIcons", &KeyCountUI::_keyIcons, Need::Required)
        .field("_keyCounter", &KeyCountUI::_keyCounter, Need::Required)
        .check([](const KeyCountUI& k) -> std::optional<std::string> {
            if (k._keyIcons.size() < kMaxKeys) return "_keyIcons needs the three filled-key icons first";
            return std::nullopt;
        });
}

void KeyCountUI::onEnable() {
    CollectableKey::onCutKey.add<&KeyCountUI::ShowMenu>(this);
}

void KeyCountUI::onDisable() {
    CollectableKey::onCutKey.remove<&KeyCountUI::ShowMenu>(this);
}

void KeyCountUI::ShowMenu() {
    startRoutine(ShowProcess());
}

Routine KeyCountUI::ShowProcess() {
    _menu->setActive(true);
    UpdateKeyIcons();
    co_await WaitForSeconds(_duration);
    _menu->setActive(false);
}

void KeyCountUI::update() {
    if (_menu && _menu->activeSelf()) UpdateKeyIcons();
}

void KeyCountUI::UpdateKeyIcons() {
    // With 2 keys held, filled icons 0 and 1 show and, of the empty ones, entry 5. Without a
    // counter the icons stay as they were.
    if (_keyCounter) showKeyIcons(_keyIcons, _keyCounter->heldKeys());
}

}  // namespace rb
