/*
 * Measures how much of the way to the route's end a run had covered when the rider died, and
 * writes it as a percentage on the failure card. The start tap must come first: it stores the
 * rider, the last path point and the distance between them, which the death handler then compares
 * with the distance left.
 */
#include "run/RunProgressNote.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiBuild.h"
#include "run/CameraMovement.h"
#include "run/Path.h"
#include "run/StartTutor.h"

namespace rb {

namespace {
constexpr const char* kLabelName = "RunProgress";
constexpr glm::vec4 kInk{1.0f, 0.86f, 0.45f, 1.0f};  // the card's gold on its dark body
}  // namespace

void RunProgressNote::registerType(TypeRegistry& registry) {
    registry.add<RunProgressNote>("RunProgressNote")
        .field("_card", &RunProgressNote::_card)
        .field("_fontSize", &RunProgressNote::_fontSize)
        .field("_offset", &RunProgressNote::_offset);
}

void RunProgressNote::onEnable() {
    StartTutor::onClick.add<&RunProgressNote::OnStartGame>(this);
    CameraMovement::onDeath.add<&RunProgressNote::OnPlayerDead>(this);
}

void RunProgressNote::onDisable() {
    StartTutor::onClick.remove<&RunProgressNote::OnStartGame>(this);
    CameraMovement::onDeath.remove<&RunProgressNote::OnPlayerDead>(this);
}

// Both references are cleared before the check, so a start without a rider or a path point leaves
// nothing of the previous run to measure, and the death handler returns early.
void RunProgressNote::OnStartGame() {
    CameraMovement* rider = engine().findFirst<CameraMovement>();
    Path* path = engine().findFirst<Path>();
    rider_ = nullptr;
    end_ = nullptr;
    if (!rider || !path || path->lenght() <= 0) return;
    rider_ = &rider->transform();
    end_ = &path->GetPoint(path->lenght() - 1);
    base_ = glm::distance(rider_->position(), end_->position());
}

void RunProgressNote::OnPlayerDead() {
    Transform* rider = rider_.get();
    Transform* end = end_.get();
    if (!rider || !end) return;
    const float left = glm::distance(rider->position(), end->position());
    // With a base of 200 and 50 left the share is 0.75, written as 75%. Ending farther away than
    // the start clamps to 0, and a zero base counts as 1 to avoid dividing by it.
    share_ = base_ > 0.0f ? std::clamp(1.0f - left / base_, 0.0f, 1.0f) : 1.0f;
    write("本关进度 " + std::to_string(static_cast<int>(std::floor(share_ * 100.0f))) + "%");
}

void RunProgressNote::write(const std::string& text) {
    GameObject* card = engine().find(_card);
    if (!card) return;
    GameObject* label = card->findPath(kLabelName);
    if (!label) {
        const UiPlace place{
            {0.5f, 1.0f}, {0.5f, 1.0f}, {640.0f, _fontSize * 1.4f}, {0.0f, -_offset}, {0.5f, 0.5f}};
        // Built with empty text under a fixed name, so the next death finds this label through
        // findPath instead of adding a second one.
        label = &uiLabel(engine(), *card, kLabelName, place, "", _fontSize, kInk).gameObject();
    }
    if (Text* t = label->getComponent<Text>()) t->setText(text);
}

}  // namespace rb
