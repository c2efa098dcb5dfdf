/*
 * Tests how saved level progress becomes the scene to load, and how the values behind it are
 * created, repaired and written. Progress is a slot number, and a saved line of 41 slots says
 * which scene each slot loads. The cases on LevelProgressTest launch an engine, on a store they
 * may have filled, step one frame so that the requested level loads, then check the active scene,
 * the store, the static progress values and the log. The second fixture keeps its store in a
 * SQLite file, to see when values reach it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "core/LevelProgress.h"
#include "core/SaveKeys.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/TempDir.h"
#include "platform/store/ValueStore.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class LevelProgressTest : public ::testing::Test {
  protected:
    // The stored values must be in place before scene 0 loads, because that load already reads
    // them and builds a missing line. prepare runs after preset, so it can override it and can
    // write what preset cannot hold, such as floats.
    void launch(std::uint64_t seed = 7, const std::function<void(ValueStore&)>& prepare = {}) {
        engine.reset();  // one engine at a time: the last launch's goes first
        engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR, seed);
        for (const auto& [k, v] : preset) engine->store().setInt(k, v);
        if (prepare) prepare(engine->store());
        ASSERT_EQ(engine->loadSceneNow(0), std::nullopt);
        engine->step(1.0f / 60);  // the level load requested at creation happens after this frame
    }
    ValueStore& store() { return engine->store(); }
    int slot(int i) { return store().getInt(keys::generatedLevel(i)); }
    // GoToNextLevel only asks for the next scene; the load needs a frame, so without the step the
    // old scene would still be active.
    void advance() {
        LevelProgress::singleton->GoToNextLevel();
        engine->step(1.0f / 60);
    }
    // Slots 0 to 10, the first and last slot of each later block of ten, and slot 40 hold their
    // own number. The eight slots between may come in any order but keep to their block: slots 21
    // to 28 hold 21 to 28. The sets catch repeats too, since eight slots with one scene twice give
    // at most seven members.
    void expectWellFormedLine() {
        EXPECT_EQ(slot(0), 0);
        for (int i = 1; i <= 10; ++i) EXPECT_EQ(slot(i), i);
        for (int b = 1; b <= 3; ++b) {
            EXPECT_EQ(slot(10 * b), 10 * b);
            EXPECT_EQ(slot(10 * b + 9), 10 * b + 9);
            std::set<int> block;
            for (int k = 1; k <= 8; ++k) block.insert(slot(10 * b + k));
            std::set<int> want;
            for (int k = 1; k <= 8; ++k) want.insert(10 * b + k);
            EXPECT_EQ(block, want) << "block " << b;
        }
        EXPECT_EQ(slot(40), 40);
    }
    std::vector<std::pair<std::string, int>> preset;
    std::unique_ptr<Engine> engine;
};

TEST_F(LevelProgressTest, FirstLaunchBuildsAndSavesTheLineAndLoadsSceneOne) {
    launch();
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_EQ(LevelProgress::level(), 1);
    EXPECT_EQ(LevelProgress::currentLevelProgress, 1);
    EXPECT_TRUE(LevelProgress::isFirstGame);
    EXPECT_EQ(LevelProgress::gameCount, 0);
    // The line, and the values every first launch starts with.
    EXPECT_EQ(store().keys().size(), 44u);
    // This flag, the money and skin 0 join the 41 slots to make the 44 keys counted above.
    EXPECT_EQ(store().getInt(keys::kLevelsIsGenerated), 1);
    EXPECT_EQ(store().typeOf(keys::kMoney), ValueType::Float);
    EXPECT_EQ(store().getFloat(keys::kMoney, -1.0f), 0.0f);
    EXPECT_TRUE(store().hasKey(keys::openSkin(0)));
    // Level and progress are 1 in memory only; advancing is what first saves these two keys.
    EXPECT_FALSE(store().hasKey(keys::kLevel));
    EXPECT_FALSE(store().hasKey(keys::kCurrentLevel));
    expectWellFormedLine();
    // The start scene's object survives the load.
    ASSERT_TRUE(LevelProgress::singleton);
    EXPECT_EQ(&LevelProgress::singleton->gameObject(), engine->find("LevelProgress"));
}

TEST_F(LevelProgressTest, AdvancingSavesAndLoadsTheSceneOfTheNextSlot) {
    launch();
    advance();
    EXPECT_EQ(engine->activeSceneIndex(), 2);
    EXPECT_EQ(store().getInt(keys::kCurrentLevel), 2);
    EXPECT_EQ(store().getInt(keys::kLevel), 2);
    // Slot 12 is in a shuffled block and can hold any scene from 11 to 18, so the expected scene
    // is read from the store.
    for (int i = 0; i < 10; ++i) advance();  // progress 12: whatever slot 12 holds
    EXPECT_EQ(engine->activeSceneIndex(), slot(12));
}

TEST_F(LevelProgressTest, AdvancingFromTheLastSlotWrapsToSceneElevenWithANewLine) {
    preset = {{"LevelsIsGenerated", 1}, {"currentLevel", 39}, {"Level", 40}};
    for (int i = 0; i <= 40; ++i) preset.emplace_back(keys::generatedLevel(i), i);
    launch(11);
    EXPECT_EQ(engine->activeSceneIndex(), 39);
    advance();
    EXPECT_EQ(engine->activeSceneIndex(), 40);
    EXPECT_EQ(LevelProgress::level(), 41);
    advance();
    EXPECT_EQ(engine->activeSceneIndex(), 11);  // scene 11 itself, not the new slot 11
    EXPECT_EQ(LevelProgress::currentLevelProgress, 11);
    EXPECT_EQ(store().getInt(keys::kCurrentLevel), 11);
    EXPECT_EQ(LevelProgress::level(), 42);
    EXPECT_EQ(store().getInt(keys::kLevel), 42);
    expectWellFormedLine();
    // The preset line would pass the shape check as well, so at least one slot must have moved to
    // show that a new line was drawn.
    bool shuffled = false;
    for (int i = 11; i <= 38; ++i) shuffled = shuffled || slot(i) != i;
    EXPECT_TRUE(shuffled);
}

TEST_F(LevelProgressTest, StartUpAfterAnInterruptedWrapDoesTheWrap) {
    // Progress 41 is one past the last slot, the state between counting the step from 40 and
    // saving the wrap. Start-up finishes the wrap without counting another level, so Level stays
    // 77.
    preset = {{"LevelsIsGenerated", 1}, {"currentLevel", 41}, {"Level", 77}};
    for (int i = 0; i <= 40; ++i) preset.emplace_back(keys::generatedLevel(i), i);
    launch();
    EXPECT_EQ(engine->activeSceneIndex(), 11);
    EXPECT_EQ(store().getInt(keys::kCurrentLevel), 11);
    EXPECT_EQ(LevelProgress::level(), 77);
    expectWellFormedLine();
    EXPECT_TRUE(engine->log().contains("saved level progress 41 is past the last slot"));
}

TEST_F(LevelProgressTest, SavedLevelWithoutALineBuildsOneAndStartsAtSceneOne) {
    preset = {{"Level", 15}, {"currentLevel", 15}};
    launch();
    EXPECT_EQ(LevelProgress::level(), 15);
    EXPECT_EQ(LevelProgress::currentLevelProgress, 1);
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    expectWellFormedLine();
}

TEST_F(LevelProgressTest, LineWithoutProgressStartsAtSlotOne) {
    preset = {{"LevelsIsGenerated", 1}};
    // Slot 1 holds 5 to show that the scene comes from the line and not from the progress number.
    // Slot 5 holds 5 as well, yet the line is used as it stands: the repeat lies in the first ten
    // slots, not in a shuffled block.
    for (int i = 0; i <= 40; ++i) preset.emplace_back(keys::generatedLevel(i), i == 1 ? 5 : i);
    launch();
    EXPECT_EQ(LevelProgress::currentLevelProgress, 1);
    EXPECT_EQ(engine->activeSceneIndex(), 5);
}

struct Damage {
    const char* label;
    int slot;
    int value;  // -1: key removed
};

class DamagedLineTest : public LevelProgressTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedLineTest, IsRebuiltAndLoggedInsteadOfLoadingTheStartScene) {
    const Damage d = GetParam();
    preset = {{"LevelsIsGenerated", 1}, {"currentLevel", 25}};
    for (int i = 0; i <= 40; ++i) {
        if (i == d.slot && d.value < 0) continue;
        preset.emplace_back(keys::generatedLevel(i), i == d.slot ? d.value : i);
    }
    launch();
    EXPECT_TRUE(engine->log().contains("level line damaged")) << d.label;
    // Only the line is rebuilt. The saved 25 is a valid slot and stays, so the scene must be one
    // of that block's own, 21 to 28.
    EXPECT_EQ(LevelProgress::currentLevelProgress, 25);
    EXPECT_EQ(engine->activeSceneIndex(), slot(25));
    EXPECT_GE(engine->activeSceneIndex(), 21);
    EXPECT_LE(engine->activeSceneIndex(), 28);
    expectWellFormedLine();
}

// Slot 34 holding 33 leaves 33 there twice and 34 nowhere. Slot 12 holding 22 is a real scene
// number, but one that belongs to the block 21 to 28. The damage need not be in the slot being
// loaded: 3, 30, 34 and 12 are broken while progress is 25.
INSTANTIATE_TEST_SUITE_P(Faults, DamagedLineTest,
                         ::testing::Values(Damage{"missing current slot", 25, -1},
                                           Damage{"missing other slot", 3, -1}, Damage{"start scene", 25, 0},
                                           Damage{"beyond the last", 30, 55},
                                           Damage{"a level twice in a block", 34, 33},
                                           Damage{"a level of another block", 12, 22}),
                         [](const auto& p) {
                             std::string n = p.param.label;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(LevelProgressTest, SlotKeyLostDuringPlayIsRebuiltOnAdvance) {
    launch();
    // The line was whole at launch, so this shows that advancing checks it again. Slot 2 is not
    // shuffled, which makes scene 2 right whatever order the rebuild draws.
    store().deleteKey(keys::generatedLevel(2));
    advance();
    EXPECT_TRUE(engine->log().contains("level line damaged"));
    EXPECT_EQ(engine->activeSceneIndex(), 2);
}

TEST_F(LevelProgressTest, FirstLaunchKeepsValuesThatAreAlreadyThere) {
    preset = {{"OpenSkin 0", 5}};
    launch(7, [](ValueStore& s) { s.setFloat(keys::kMoney, 70.0f); });
    EXPECT_EQ(store().getFloat(keys::kMoney), 70.0f);
    EXPECT_EQ(store().getInt(keys::openSkin(0)), 5);
}

TEST_F(LevelProgressTest, LevelNumberStopsAtTheLargestInt) {
    // Adding one would overflow a signed int, which is undefined in C++. The count holds at the
    // maximum while progress still moves from 3 to 4.
    preset = {{"LevelsIsGenerated", 1}, {"currentLevel", 3}, {"Level", std::numeric_limits<int>::max()}};
    for (int i = 0; i <= 40; ++i) preset.emplace_back(keys::generatedLevel(i), i);
    launch();
    advance();
    EXPECT_EQ(LevelProgress::level(), std::numeric_limits<int>::max());
    EXPECT_EQ(store().getInt(keys::kLevel), std::numeric_limits<int>::max());
    EXPECT_EQ(LevelProgress::currentLevelProgress, 4);
    EXPECT_EQ(engine->activeSceneIndex(), 4);
    EXPECT_TRUE(engine->log().contains("is the largest there is"));
}

TEST_F(LevelProgressTest, ProgressBelowOneStartsFromSlotOne) {
    // Slot 0 holds the start scene, which is no level, so progress 0 is raised to 1.
    preset = {{"LevelsIsGenerated", 1}, {"currentLevel", 0}};
    for (int i = 0; i <= 40; ++i) preset.emplace_back(keys::generatedLevel(i), i);
    launch();
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_TRUE(engine->log().contains("out of range"));
}

// Values a hand-edited store may hold: each out-of-range one is put back in its range at launch with one log
// line naming it; values in range stay, with no line.
TEST_F(LevelProgressTest, SavedValuesOutOfRangeAreRepairedAtLaunchWithOneLogLineEach) {
    // NaN compares false with any limit, so a plain "below or above" check would let it through;
    // the table expects 0 for it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Value {
        const char* key;
        std::optional<float> stored;  // as float for the float keys, as int for the others
        std::optional<float> after;   // nullopt: absent
        bool isFloat;
    };
    // The first two launches store values outside the range or NaN, the third values inside it,
    // several on the upper limit. KeyCount -2 becomes 0, 9 becomes 3, and 3 stays. SignNum and
    // openedSkin are removed instead of clamped, and ChoicedSkinID 12 falls to 0, not to 11.
    const std::vector<std::vector<Value>> launches = {
        {{"Money", -1e38f, 0.0f, true},
         {"KeyCount", -2, 0, false},
         {"skinProgress", 150.0f, 100.0f, true},
         {"SignNum", -3, std::nullopt, false},
         {"Level", 0, 1, false},
         {"ChoicedSkinID", -1, 0, false},
         {"openedSkin", -1, std::nullopt, false}},
        {{"Money", nan, 0.0f, true},
         {"KeyCount", 9, 3, false},
         {"skinProgress", nan, 0.0f, true},
         {"SignNum", 7, std::nullopt, false},
         {"Level", -5, 1, false},
         {"ChoicedSkinID", 12, 0, false},
         {"openedSkin", 12, std::nullopt, false}},
        {{"Money", 250.5f, 250.5f, true},
         {"KeyCount", 3, 3, false},
         {"skinProgress", 100.0f, 100.0f, true},
         {"SignNum", 6, 6, false},
         {"Level", 12, 12, false},
         {"ChoicedSkinID", 11, 11, false},
         {"openedSkin", 11, 11, false}},
    };
    for (const auto& values : launches) {
        launch(7, [&](ValueStore& s) {
            for (const Value& v : values) {
                if (v.isFloat) {
                    s.setFloat(v.key, *v.stored);
                } else {
                    s.setInt(v.key, static_cast<int>(*v.stored));
                }
            }
        });
        for (const Value& v : values) {
            const bool repaired = !(v.after && v.stored == v.after);
            int lines = 0;
            for (const auto& l : engine->log().all())
                lines += l.find("saved value \"" + std::string(v.key) + "\"") != std::string::npos;
            EXPECT_EQ(lines, repaired ? 1 : 0) << v.key;
            // launch() stops before the level's first frame, which is when openedSkin gets
            // written, so a removed key is still absent here.
            ASSERT_EQ(store().hasKey(v.key), v.after.has_value()) << v.key;
            if (!v.after) continue;
            if (v.isFloat) {
                EXPECT_EQ(store().getFloat(v.key), *v.after) << v.key;
            } else {
                EXPECT_EQ(store().getInt(v.key), static_cast<int>(*v.after)) << v.key;
            }
        }
    }
}

TEST_F(LevelProgressTest, TheShuffleFollowsTheSeed) {
    auto lineFor = [this](std::uint64_t seed) {
        preset.clear();
        launch(seed);
        std::vector<int> line;
        for (int i = 0; i <= 40; ++i) line.push_back(slot(i));
        return line;
    };
    const auto a = lineFor(5);
    EXPECT_EQ(lineFor(5), a);
    EXPECT_NE(lineFor(6), a);
}

// On a first launch nothing reaches the file until the first level has run its first frame; then the line,
// the opening values and what that level's start wrote (the skin it works towards) land together. Closing
// earlier lands what there is, together too.
class FirstLaunchOnFile : public ::testing::Test {
  protected:
    // Loads the start scene without stepping, so that the tests can look at the file between
    // frames.
    void start() {
        EngineOptions o;
        o.assetDir = RAILBLADE_ASSET_DIR;
        o.seed = 3;
        o.logEcho = Log::Echo::Silent;
        o.openStore = [this](Log& log) -> std::unique_ptr<ValueStore> {
            return SqliteStore::open(file, log);
        };
        engine = std::make_unique<Runtime>(gameTypes(), std::move(o));
        ASSERT_EQ(engine->loadSceneNow(0), std::nullopt);
    }
    // Opens the file on its own instead of asking the store, so values the store still holds back
    // are not counted.
    int rowsInFile() { return std::stoi(SqliteFile(file).text("SELECT count(*) FROM entries")); }

    // file is built from dir, so dir comes first. Members are destroyed in reverse order, so the
    // engine goes before dir does.
    TempDir dir;
    std::filesystem::path file = dir / "store.db";
    std::unique_ptr<Engine> engine;
};

TEST_F(FirstLaunchOnFile, LandsInOneTransactionAtTheEndOfTheFirstLevelFrame) {
    start();
    EXPECT_EQ(rowsInFile(), 0);
    EXPECT_EQ(engine->store().keys().size(), 44u);  // held, and read at once
    engine->step(1.0f / 60);                        // the start scene's frame; the level loads after it
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    // Waiting first makes the zero below mean that the values are held back, not that a write is
    // still under way.
    EXPECT_TRUE(engine->store().waitUntilWritten());
    EXPECT_EQ(rowsInFile(), 0);
    engine->step(1.0f / 60);  // the level's first frame
    EXPECT_TRUE(engine->store().waitUntilWritten());
    // The 44 keys of the first launch and two more from the level's first frame, openedSkin being
    // one of them.
    EXPECT_EQ(rowsInFile(), 46);
    EXPECT_EQ(SqliteFile(file).text("SELECT value FROM entries WHERE key = 'openedSkin'"), "1");
    // From here every write goes to the file as it is made.
    LevelProgress::singleton->GoToNextLevel();
    EXPECT_TRUE(engine->store().waitUntilWritten());
    EXPECT_EQ(SqliteFile(file).text("SELECT value FROM entries WHERE key = 'Level'"), "2");
    EXPECT_FALSE(engine->log().contains("store:"));
}

TEST_F(FirstLaunchOnFile, ClosingBeforeTheLevelRunsLandsTheLineWhole) {
    start();
    // The level is loaded but has not run a frame of its own, so its two keys are missing and 44
    // rows are expected, not 46.
    engine->step(1.0f / 60);
    engine.reset();
    EXPECT_EQ(rowsInFile(), 44);
}

}  // namespace
}  // namespace rb::test
