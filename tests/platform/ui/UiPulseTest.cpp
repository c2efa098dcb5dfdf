/*
 * Steps a pulsing box a quarter period at a time, checks its scale at each stop, then switches the
 * pulse off.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiPulse.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

TEST(UiPulse, BreathesInRealTimeEvenWhileFrozenAndRestsAtOneWhenOff) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types);
    UiTree ui{*engine};
    GameObject& hint = ui.box(ui.canvas("Canvas"), "Hint", {0, 0}, {100, 100});
    auto& pulse = hint.addComponent<UiPulse>();  // amplitude 0.05, period 1.2 s
    // Game time stands still from here, so the scale can change only if the pulse follows real
    // time.
    engine->setTimeScale(0.0f);
    stepFrames(*engine, 18, 1.0f / 60.0f);  // a quarter period: the widest
    EXPECT_NEAR(hint.transform().localScale().x, 1.05f, 0.002f);
    stepFrames(*engine, 18, 1.0f / 60.0f);  // half: back through 1, shrinking
    EXPECT_NEAR(hint.transform().localScale().x, 1.0f, 0.002f);
    // Three quarters, 0.9 s in: the narrowest point. Reading y here shows that both axes pulse.
    stepFrames(*engine, 18, 1.0f / 60.0f);
    EXPECT_NEAR(hint.transform().localScale().y, 0.95f, 0.002f);
    pulse.setEnabled(false);
    // No frame runs after the switch-off, so disabling must itself restore the scale from 0.95.
    EXPECT_EQ(hint.transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace rb::test
