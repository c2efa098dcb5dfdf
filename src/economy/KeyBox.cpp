/*
 * Opens one chest for one key. The first enabling caches the lock, coin and skin panels and hides
 * the two prize panels; a click then spends a key, removes the lock and shows the prize panel that
 * matches the box type KeyUI gives.
 */
#include "economy/KeyBox.h"

#include "core/SaveKeys.h"
#include "economy/BoxType.h"
#include "economy/KeyUI.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"
#include "platform/ui/Text.h"

namespace rb {

StaticEvent<KeyBox> KeyBox::onOpenChest("KeyBox.onOpenChest");

void KeyBox::registerType(TypeRegistry& registry) {
    registry.add<KeyBox>("KeyBox").check([](const KeyBox& box) -> std::optional<std::string> {
        const GameObject& go = box.gameObject();
        if (go.childCount() < 3 || go.child(1).childCount() < 3 || !go.child(1).child(2).getComponent<Text>())
            return "a chest needs child 0 (lock), child 1 (coin panel, whose child 2 carries a Text for the "
                   "amount) and child 2 (skin panel)";
        return std::nullopt;
    });
}

void KeyBox::onEnable() {
    // Without this, enabling an opened chest again would hide its prize.
    if (_isInitiated) return;
    GameObject& go = gameObject();
    _lockPanel = &go.child(0);
    GameObject& coins = go.child(1);
    _moneyVariant.emplace(coins, *coins.child(2).getComponent<Text>());
    coins.setActive(false);
    GameObject& skin = go.child(2);
    _skinVariant.emplace(skin);
    skin.setActive(false);
    // Starts at 1, so child 0 of the skin panel is not among the skins.
    for (std::size_t i = 1; i < skin.childCount(); ++i) _skinVariant->skins.emplace_back(&skin.child(i));
    _isInitiated = true;
}

void KeyBox::OnPointerClick(const PointerEvent&) {
    ValueStore& values = store();
    const int keyCount = values.getInt(keys::kKeyCount);
    if (keyCount < 1 || _isOpen) return;
    // The key is spent and the chest marked open before the event, so its listeners see the new
    // state: with 3 keys they read 2.
    values.setInt(keys::kKeyCount, keyCount - 1);
    _lockPanel->setActive(false);
    _isOpen = true;
    onOpenChest.raise();
    if (KeyUI::singleton->boxType() == BoxType::skin) {
        _skinVariant->Show(engine());
    } else {
        _moneyVariant->Show(engine());
    }
}

}  // namespace rb
