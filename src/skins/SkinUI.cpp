/*
 * Keeps one shop tile's pictures in step with ownership and with the current choice. Init must
 * come before Open or Close, which use the children it looks up; SkinsShop::awake calls them in
 * that order. A click only raises onChoiceSkin, and each enabled tile, the clicked one included,
 * sets its frame from that event.
 */
#include "skins/SkinUI.h"

#include "core/SaveKeys.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/ValueStore.h"

namespace rb {

StaticEvent<SkinUI, int> SkinUI::onChoiceSkin("SkinUI.onChoiceSkin");

void SkinUI::registerType(TypeRegistry& registry) {
    registry.add<SkinUI>("SkinUI")
        .field("id", &SkinUI::_id)
        .check([](const SkinUI& tile) -> std::optional<std::string> {
            const GameObject& go = tile.gameObject();
            // The first test guards the second, which reads child 1.
            if (go.childCount() < 2 || go.child(1).childCount() < 2)
                return "a skin tile needs child 0 (locked picture) and child 1 (owned picture) with the "
                       "selection frame as child 1 of the owned picture";
            return std::nullopt;
        })
        .method("OnClick", &SkinUI::OnClick);
}

void SkinUI::onEnable() {
    onChoiceSkin.add<&SkinUI::OnChoice>(this);
}

void SkinUI::onDisable() {
    onChoiceSkin.remove<&SkinUI::OnChoice>(this);
}

void SkinUI::Init() {
    GameObject& go = gameObject();
    _openIcon = &go.child(1);
    _closeIcon = &go.child(0);
    _frame = &_openIcon->child(1);
    _frame->setActive(false);
    const ValueStore& values = store();
    // With no saved choice the frame stays hidden.
    if (values.hasKey(keys::kChoicedSkinID)) _frame->setActive(_id == values.getInt(keys::kChoicedSkinID));
}

void SkinUI::Open() {
    _isOpen = true;
    _openIcon->setActive(true);
    _closeIcon->setActive(false);
}

void SkinUI::Close() {
    _isOpen = false;
    _openIcon->setActive(false);
    _closeIcon->setActive(true);
}

void SkinUI::OnClick() {
    // A locked tile ignores clicks, so it cannot raise a choice.
    if (!_isOpen) return;
    log().write("choice " + std::to_string(_id));
    onChoiceSkin.raise(_id);
}

void SkinUI::OnChoice(int id) {
    // The event can arrive before Init has found the frame.
    if (_frame) _frame->setActive(id == _id);
}

}  // namespace rb
