#include "run/ComboCount.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "run/ComboSystem.h"
#include "run/StartTutor.h"

namespace rb {

namespace {
constexpr int kComboKills = 3;  // the combo's own count at which its banner shows
}

void ComboCount::registerType(TypeRegistry& registry) {
    registry.add<ComboCount>("ComboCount").field("_label", &ComboCount::_label);
}

void ComboCount::onEnable() {
    Enemy::onDeath.add<&ComboCount::OnKill>(this);
    ComboSystem::onStartCombo.add<&ComboCount::OnStartCombo>(this);
    ComboSystem::onEndCombo.add<&ComboCount::OnEndCombo>(this);
    StartTutor::onClick.add<&ComboCount::OnEndCombo>(this);
}

void ComboCount::onDisable() {
    Enemy::onDeath.remove<&ComboCount::OnKill>(this);
    ComboSystem::onStartCombo.remove<&ComboCount::OnStartCombo>(this);
    ComboSystem::onEndCombo.remove<&ComboCount::OnEndCombo>(this);
    StartTutor::onClick.remove<&ComboCount::OnEndCombo>(this);
}

void ComboCount::OnKill() {
    ++count_;
    if (count_ >= kComboKills) show(count_);
}

// The combo's handlers may run before this one's kill is counted: the banner reads the combo's count then.
void ComboCount::OnStartCombo() {
    show(std::max(count_, kComboKills));
}

void ComboCount::OnEndCombo() {
    count_ = 0;
}

void ComboCount::show(int kills) {
    GameObject* label = engine().find(_label);
    if (Text* text = label ? label->getComponent<Text>() : nullptr)
        text->setText(std::to_string(kills) + " 连斩！");
}

}  // namespace rb
