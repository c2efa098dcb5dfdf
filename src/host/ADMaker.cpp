/*
 * Requests the placement in AD through ADManager at the moment ShowTime names. The start and
 * enable hooks each test ShowTime when they run, while the click case is a button listener
 * attached in awake.
 */
#include "host/ADMaker.h"

#include "host/ADManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace rb {

std::string_view enumName(ADMaker::ADShowPoint point) {
    switch (point) {
        case ADMaker::ADShowPoint::Start:
            return "Start";
        case ADMaker::ADShowPoint::OnEnable:
            return "OnEnable";
        case ADMaker::ADShowPoint::OnClick:
            return "OnClick";
    }
    // Reached only by a number outside the enumeration; the check in registerType takes the empty
    // text as out of range.
    return "";
}

void ADMaker::registerType(TypeRegistry& registry) {
    registry.add<ADMaker>("ADMaker")
        .field("ShowTime", &ADMaker::ShowTime)
        .field("AD", &ADMaker::AD)
        .check([](const ADMaker& m) -> std::optional<std::string> {
            if (enumName(m.ShowTime).empty()) return "ShowTime: out of range";
            if (enumName(m.AD).empty()) return "AD: not an ADName";
            return std::nullopt;
        });
}

void ADMaker::awake() {
    // Attached once, on creation: a later change of ShowTime does not move it.
    if (ShowTime != ADShowPoint::OnClick) return;
    if (Button* button = gameObject().getComponent<Button>()) {
        // AD is read at the click, so a placement changed after awake is the one requested.
        button->addListener([this] { ADManager::ShowAD(engine(), AD); });
    }
}

void ADMaker::onEnable() {
    if (ShowTime == ADShowPoint::OnEnable) ADManager::ShowAD(engine(), AD);
}

void ADMaker::start() {
    if (ShowTime == ADShowPoint::Start) ADManager::ShowAD(engine(), AD);
}

}  // namespace rb
