/*
 * Plays the menu of the running game through clicks and a few direct calls, then reads the result
 * back from object visibility, the save store, the recorded ad placements, the captured events and
 * the time scale. The fixture has launched the game into Level1 before a test body starts.
 * LevelProgress holds static state that carries over a scene load, and two tests lean on this: one
 * reloads the level after the first start, the other sets the progress slot before loading.
 */
#include "core/LevelProgress.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/LevelProgressUI.h"
#include "screens/LevelScreens.h"
#include "screens/MainMenuUI.h"

namespace rb::test {
namespace {

using MainMenu = LevelScreens;

// Reads each icon's own flag, not its visibility, so an icon left on under a hidden parent still
// counts. The find result is used unchecked: all eleven icons must exist.
int activeTrialIcons(Engine& engine) {
    int n = 0;
    for (int k = 1; k <= 11; ++k)
        n += engine.find("Canvas/Menu/SkinTry/Icons/Skin" + std::to_string(k))->activeSelf();
    return n;
}

TEST_F(MainMenu, TheHomePageShowsOnlyUntilItsStartButtonIsPressed) {
    EXPECT_TRUE(shown("Canvas/Menu"));
    EXPECT_TRUE(shown("Canvas/HomePage"));
    // Empties the log first, so that the front line read after the click is the first one the
    // click caused.
    engine->log().takeNew();
    click("Canvas/HomePage/Start");
    EXPECT_FALSE(shown("Canvas/HomePage"));
    EXPECT_FALSE(LevelProgress::isFirstGame);
    EXPECT_EQ(placements("ShowStart"), 1);
    EXPECT_EQ(engine->log().takeNew().front(), "AD");
    engine->loadScene(engine->activeSceneName());  // a retry or a way back to the menu
    frames(2);
    EXPECT_TRUE(shown("Canvas/Menu"));
    EXPECT_FALSE(shown("Canvas/HomePage"));
}

TEST_F(MainMenu, TheMenuOfferShowsOnePictureAndClosingItKeepsTheMenu) {
    auto& menu = get<MainMenuUI>("Canvas/MenuUI");
    EXPECT_EQ(activeTrialIcons(*engine), 1);
    // skinIndex() counts from 0 and the icons from 1: index 3 belongs to Skin4. The index is read
    // back because the test does not fix which skin is offered.
    EXPECT_TRUE(at("Canvas/Menu/SkinTry/Icons/Skin" + std::to_string(menu.skinIndex() + 1)).activeSelf());
    leaveHome();
    click("Canvas/Menu/SkinTry/Close");
    EXPECT_FALSE(shown("Canvas/Menu/SkinTry"));
    EXPECT_EQ(activeTrialIcons(*engine), 0);
    EXPECT_TRUE(shown("Canvas/Menu"));
    EXPECT_EQ(engine->timeScale(), 1.0f);
}

// The sword touching the token of skin 4 mid-run, answered either way.
TEST_F(MainMenu, AMidRunOfferFreezesTheRunUntilClosedOrWatched) {
    for (bool watch : {false, true}) {
        launch();
        startRun();
        frames(30);
        EXPECT_FALSE(shown("Canvas/Menu"));
        // Fetched anew on each pass, since launch() destroys the engine and the objects that
        // references from the last pass point to.
        auto& menu = get<MainMenuUI>("Canvas/MenuUI");
        GameObject& rider = at("Rider");
        menu.OnShowTrySkin(4);
        EXPECT_EQ(engine->timeScale(), 0.0f);
        EXPECT_TRUE(shown("Canvas/Menu/SkinTry/Icons/Skin4"));
        // The offer lies under Canvas/Menu, so that object is active here, yet the menu must not
        // report itself as the open panel.
        EXPECT_FALSE(menu.isThisPanelActive());
        const glm::vec3 frozenAt = rider.transform().position();
        frames(50);
        EXPECT_EQ(rider.transform().position(), frozenAt) << "the run must stand still";
        // Discards what was captured so far; the counts below then cover just the answer to the
        // offer.
        engine->takeEvents();
        if (watch) {
            click("Canvas/Menu/SkinTry/Use");
            EXPECT_EQ(placements("ShowVideo_TrySkin"), 1);
            EXPECT_EQ(engine->timeScale(), 0.0f) << "the video plays over the frozen run";
            videoWatched();
            videoWatched();  // a repeated completion message tries nothing more
            const auto tried = eventsNamed("MainMenuUI.onTrySkin");
            ASSERT_EQ(tried.size(), 1u);
            EXPECT_EQ(tried[0].payload, EventPayload(4));
            EXPECT_TRUE(shown("Canvas/Menu")) << "the menu panel stays after a watched mid-run offer";
        } else {
            click("Canvas/Menu/SkinTry/Close");
            EXPECT_TRUE(eventsNamed("MainMenuUI.onTrySkin").empty());
            EXPECT_FALSE(shown("Canvas/Menu"));
        }
        EXPECT_FALSE(shown("Canvas/Menu/SkinTry"));
        EXPECT_EQ(engine->timeScale(), 1.0f);
        frames(5);
        EXPECT_NE(rider.transform().position(), frozenAt) << (watch ? "watched" : "closed");
    }
}

TEST_F(MainMenu, ConsentYesSavesAndHidesNoChangesNothing) {
    click("Canvas/HomePage/Consent/No");
    EXPECT_TRUE(shown("Canvas/HomePage/Consent"));
    EXPECT_FALSE(engine->store().hasKey("policy"));
    click("Canvas/HomePage/Consent/Yes");
    EXPECT_FALSE(shown("Canvas/HomePage/Consent"));
    EXPECT_EQ(engine->store().getInt("policy"), 1);
    // The button is hidden by now, so the second yes calls the method directly.
    get<MainMenuUI>("Canvas/MenuUI").Yes();
    EXPECT_EQ(engine->store().getInt("policy"), 1);
}

TEST_F(MainMenu, TheLevelDisplayLightsThePointOfTheProgressSlot) {
    struct Case {
        int slot, block, point;
    };
    // Slots count from 1, in four blocks of ten points: slot 25 gives block (25 - 1) / 10 = 2 and
    // point 24 % 10 = 4. Slots 10 and 11 sit on either side of a block's edge.
    for (const Case& c : {Case{1, 0, 0}, Case{10, 0, 9}, Case{11, 1, 0}, Case{25, 2, 4}, Case{40, 3, 9}}) {
        const auto place = LevelProgressUI::placeOf(c.slot);
        EXPECT_EQ(place.block, c.block) << c.slot;
        EXPECT_EQ(place.point, c.point) << c.slot;
        LevelProgress::currentLevelProgress = c.slot;
        engine->loadScene("Level1");
        frames(2);
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(shown("Canvas/Menu/LevelDisplay/Now/World" + std::to_string(b)), b == c.block)
                << c.slot;
            EXPECT_EQ(shown("Canvas/Menu/LevelDisplay/Next/World" + std::to_string(b)), b == c.block)
                << c.slot;
        }
        const glm::vec4 current =
            get<Image>("Canvas/Menu/LevelDisplay/Points/Point" + std::to_string(c.point)).color();
        // No colour value is fixed here: the test asks that the other nine points differ from the
        // current one.
        for (int i = 0; i < 10; ++i) {
            const glm::vec4 colour =
                get<Image>("Canvas/Menu/LevelDisplay/Points/Point" + std::to_string(i)).color();
            EXPECT_EQ(colour == current, i == c.point) << "slot " << c.slot << " point " << i;
        }
    }
    // The last case left the slot at 40, so the level number in this label does not come from the
    // slot.
    EXPECT_EQ(get<Text>("Canvas/Menu/LevelDisplay/Level").text(), "关卡 1");
}

}  // namespace
}  // namespace rb::test
