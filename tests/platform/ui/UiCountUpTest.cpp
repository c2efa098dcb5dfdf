/*
 * Checks that a number label's drawn text rolls toward a new value while the label itself holds
 * that value at once. The tests write with setText, step the engine at 60 frames a second, and
 * read the result from the commands UiCollector gathers, so drawn and stored text can be compared
 * separately. Nothing moves between steps: a new text has to be followed by a frame before its
 * roll can be seen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/UiCollector.h"
#include "platform/ui/UiCountUp.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class UiCountUpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine->setTimeScale(0.0f);  // a frozen game: the roll runs in real time
        GameObject& go = ui.box(ui.canvas("Canvas"), "Amount", {0, 0}, {300, 80});
        label = &go.addComponent<Text>();
        label->setText("420");
        go.addComponent<UiCountUp>();  // 0.6 s
        // Gives the starting 420 a frame of its own, so each test's first change has a drawn
        // number to roll from.
        frames(1);
    }
    std::string drawn() {
        std::vector<UiCommand> out;
        UiCollector::collect(*engine, out);
        for (const auto& c : out) {
            if (const auto* t = std::get_if<UiText>(&c)) return t->utf8;
        }
        return "";
    }
    // With no text drawn, drawn() returns "" and std::stoi throws instead of giving a number.
    int drawnNumber() { return std::stoi(drawn()); }
    void frames(int n) { stepFrames(*engine, n, 1.0f / 60.0f); }

    // Declaration order matters: the engine is built from types, and ui refers to the engine.
    TypeRegistry types = uiTestTypes();
    std::unique_ptr<Engine> engine = makeEngine(types);
    UiTree ui{*engine};
    Text* label = nullptr;
};

TEST_F(UiCountUpTest, RollsTheDrawnNumberWhileTheLabelHoldsTheNewValue) {
    label->setText("490");
    EXPECT_EQ(drawn(), "420");  // until the roll starts with the next frame
    EXPECT_EQ(label->text(), "490");
    frames(1);
    int last = drawnNumber();
    EXPECT_GE(last, 420);
    EXPECT_LT(last, 440);
    for (int i = 0; i < 20; ++i) {
        frames(1);
        const int now = drawnNumber();
        EXPECT_GE(now, last);
        EXPECT_LE(now, 490);
        last = now;
        EXPECT_EQ(label->text(), "490");
    }
    // 21 frames are 0.35 s, so the roll is well under way but not over.
    EXPECT_GT(last, 440);
    frames(20);  // past 0.6 s
    EXPECT_EQ(drawn(), "490");
}

TEST_F(UiCountUpTest, ACountDownOrAChangeMidRollCarriesOnFromWhatIsDrawn) {
    label->setText("1420");
    frames(10);
    const int mid = drawnNumber();
    ASSERT_GT(mid, 420);
    ASSERT_LT(mid, 1420);
    label->setText("0");  // spent: rolls down from where it stood (a frame on), not from 1420
    frames(1);
    int last = drawnNumber();
    EXPECT_LT(last, mid + 100);
    EXPECT_GT(last, 0);
    for (int i = 0; i < 10; ++i) {
        frames(1);
        EXPECT_LE(drawnNumber(), last);
        last = drawnNumber();
    }
    frames(40);
    EXPECT_EQ(drawn(), "0");
}

TEST_F(UiCountUpTest, WordsAroundTheNumberStayAndOtherChangesAreDrawnAtOnce) {
    // "+0" has other words than "420", so it is drawn without a roll and "+70" then starts from 0.
    label->setText("+0");
    frames(1);
    label->setText("+70");
    frames(12);
    const std::string half = drawn();
    EXPECT_EQ(half.front(), '+');
    // substr(1) drops the plus sign; 12 frames are 0.2 s of the 0.6 s roll.
    EXPECT_GT(std::stoi(half.substr(1)), 0);
    EXPECT_LT(std::stoi(half.substr(1)), 70);
    label->setText("70%");  // other words: no roll
    frames(1);
    EXPECT_EQ(drawn(), "70%");
    label->setText("12.5");  // a fraction is no counter's text
    frames(1);
    EXPECT_EQ(drawn(), "12.5");
}

TEST(UiCountUpArrivesWith, TheFirstBalanceRollsUpFromBeforeThePayItHolds) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types);
    engine->setTimeScale(0.0f);
    UiTree ui{*engine};
    GameObject& canvas = ui.canvas("Canvas");
    Text& reward = ui.box(canvas, "Reward", {0, 400}, {300, 80}).addComponent<Text>();
    reward.setText("+70");
    GameObject& go = ui.box(canvas, "Balance", {0, 0}, {300, 80});
    Text& balance = go.addComponent<Text>();
    go.addComponent<UiCountUp>().setArrivesWith(&reward.gameObject());
    stepFrames(*engine, 2, 1.0f / 60.0f);  // empty until the panel's first frame writes it
    balance.setText("570");
    stepFrames(*engine, 1, 1.0f / 60.0f);
    const auto drawn = [&] {
        std::vector<UiCommand> out;
        UiCollector::collect(*engine, out);
        int last = -1;  // the balance is drawn after the reward
        for (const auto& c : out) {
            // Each drawn text has to start with a number here; std::stoi reads "+70" as 70.
            if (const auto* t = std::get_if<UiText>(&c)) last = std::stoi(t->utf8);
        }
        return last;
    };
    // The roll starts at 570 - 70 = 500, and one frame moves it only a little.
    EXPECT_GE(drawn(), 500);
    EXPECT_LT(drawn(), 520);
    stepFrames(*engine, 40, 1.0f / 60.0f);
    EXPECT_EQ(drawn(), 570);
    reward.setText("+140");  // only the first number: later ones roll from what is drawn
    balance.setText("640");
    stepFrames(*engine, 1, 1.0f / 60.0f);
    // Taking the reward off again would start at 640 - 140 = 500 and fail this check.
    EXPECT_GE(drawn(), 570);
}

}  // namespace
}  // namespace rb::test
