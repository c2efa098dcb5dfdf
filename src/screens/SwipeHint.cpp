/*
 * Builds the swing hint at the start tap and takes it away at the first swing or the end of the
 * run. `label_` is the whole state: while it is null, update and OnEndRun do nothing. The events
 * bring the hint up and down, and update handles the pulse and watches the swing count.
 */
#include "screens/SwipeHint.h"

#include <cmath>

#include "core/LevelProgress.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiBuild.h"
#include "run/CameraMovement.h"
#include "run/StartTutor.h"
#include "run/SwingSound.h"

namespace rb {

namespace {
constexpr glm::vec4 kBacking{0.063f, 0.086f, 0.169f, 0.72f};  // the screens' dark ink
}

void SwipeHint::registerType(TypeRegistry& registry) {
    registry.add<SwipeHint>("SwipeHint")
        .field("_canvas", &SwipeHint::_canvas)
        .field("_level", &SwipeHint::_level);
}

void SwipeHint::onEnable() {
    StartTutor::onClick.add<&SwipeHint::OnStartGame>(this);
    CameraMovement::onDeath.add<&SwipeHint::OnEndRun>(this);
    CameraMovement::onReachedFinish.add<&SwipeHint::OnEndRun>(this);
}

void SwipeHint::onDisable() {
    StartTutor::onClick.remove<&SwipeHint::OnStartGame>(this);
    CameraMovement::onDeath.remove<&SwipeHint::OnEndRun>(this);
    CameraMovement::onReachedFinish.remove<&SwipeHint::OnEndRun>(this);
}

// Also false when the label exists but it or one of its parents is inactive.
bool SwipeHint::showing() const {
    const Text* t = label_.get();
    return t && t->gameObject().activeInHierarchy();
}

void SwipeHint::OnStartGame() {
    if (LevelProgress::level() != _level) return;
    GameObject* canvas = engine().find(_canvas);
    if (!canvas) return;
    // A dark pill under the words: the ground behind them may be as light as they are.
    const UiPlace pill{{0.5f, 0.0f}, {0.5f, 0.0f}, {720.0f, 120.0f}, {0.0f, 420.0f}, {0.5f, 0.5f}};
    GameObject& hint = uiBox(engine(), *canvas, "SwipeHint", pill);
    uiFill(hint, kBacking);
    const UiPlace words{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    label_ = &uiLabel(engine(), hint, "Label", words, "滑动屏幕 挥剑斩敌", 60.0f, glm::vec4(1.0f));
    // The count is compared with this snapshot, so swings made before the tap do not dismiss the
    // hint.
    swingsAtStart_ = SwingSound::swings();
    clock_ = 0.0f;
}

void SwipeHint::OnEndRun() {
    // The label's parent is the pill, so hiding that removes words and backing together.
    if (Text* t = label_.get()) t->gameObject().parent()->setActive(false);
    label_ = nullptr;
}

void SwipeHint::update() {
    Text* t = label_.get();
    if (!t) return;
    if (SwingSound::swings() != swingsAtStart_) {
        OnEndRun();
        return;
    }
    // Unscaled time keeps the pulse going when the game's time scale is 0.
    clock_ += time().unscaledDelta;
    // The cosine runs from 1 to -1, so the opacity starts at 1.0, falls to 0.2 and returns after
    // 2π/5, about 1.26 seconds.
    const float pulse = 0.6f + 0.4f * std::cos(clock_ * 5.0f);  // about one beat a second
    t->setColor({1.0f, 1.0f, 1.0f, pulse});
}

}  // namespace rb
