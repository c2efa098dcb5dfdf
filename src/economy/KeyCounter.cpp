/*
 * Keeps the level's key count, saves it and flashes a key panel at each cut. The stored count is
 * read once as a fixed base, cuts are added to a separate number, and what is shown and saved is
 * their capped sum.
 */
#include "economy/KeyCounter.h"

#include <algorithm>

#include "core/SaveKeys.h"
#include "economy/KeyIcons.h"
#include "enemies/CollectableKey.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"

namespace rb {

void KeyCounter::registerType(TypeRegistry& registry) {
    registry.add<KeyCounter>("KeyCounter")
        .field("_duration", &KeyCounter::_duration)
        .field("_menu", &KeyCounter::_menu, Need::Required)
        .field("_keyIcons", &KeyCounter::_keyIcons, Need::Required)
        .check([](const KeyCounter& k) -> std::optional<std::string> {
            if (k._keyIcons.size() < kMaxKeys) return "_keyIcons needs the three filled-key icons first";
            return std::nullopt;
        });
}

void KeyCounter::onEnable() {
    // ShowMenu is added ahead of OnEndLevel because the count goes up in the routine it starts,
    // while OnEndLevel saves whatever heldKeys() returns at that moment.
    CollectableKey::onCutKey.add<&KeyCounter::ShowMenu>(this);
    CollectableKey::onCutKey.add<&KeyCounter::OnEndLevel>(this);
}

void KeyCounter::onDisable() {
    CollectableKey::onCutKey.remove<&KeyCounter::ShowMenu>(this);
    CollectableKey::onCutKey.remove<&KeyCounter::OnEndLevel>(this);
}

void KeyCounter::start() {
    const int stored = store().getInt(keys::kKeyCount);
    log().write("key count: " + std::to_string(stored));
    _keysBefore = std::clamp(stored, 0, kMaxKeys);
    _currentCount = 0;
}

int KeyCounter::heldKeys() const {
    // Starting with 2 and cutting 2 gives min(4, 3) = 3.
    return std::min(_keysBefore + _currentCount, kMaxKeys);
}

void KeyCounter::ShowMenu() {
    startRoutine(ShowProcess());
}

Routine KeyCounter::ShowProcess() {
    _menu->setActive(true);
    UpdateKeyIcons();
    co_await WaitForSeconds(_duration);
    _menu->setActive(false);
}

void KeyCounter::UpdateKeyIcons() {
    // This call counts a key as well as drawing the row, so calling it just to redraw would add a
    // key.
    ++_currentCount;
    showKeyIcons(_keyIcons, heldKeys());
}

void KeyCounter::OnEndLevel() {
    store().setInt(keys::kKeyCount, heldKeys());
}

}  // namespace rb
