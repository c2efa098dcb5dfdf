/*
 * Keeps the player's place in a saved line of slots and turns that place into a scene load. At
 * start awake() reads the saved counters, then resumes the saved line, rebuilding it when damaged,
 * or creates one on a first launch. GoToNextLevel() later moves the slot and the shown level
 * together; past slot 40 the slot returns to 11 with a newly shuffled line while the level keeps
 * counting. Slots are looked up in the store, so a new line must be committed first.
 */
#include "core/LevelProgress.h"

#include <limits>

#include "core/SaveKeys.h"
#include "core/SavedValueRepair.h"
#include "platform/random/Random.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/ValueStore.h"

namespace rb {

Ref<LevelProgress> LevelProgress::singleton;
int LevelProgress::currentLevelProgress = 1;
bool LevelProgress::isFirstGame = true;
int LevelProgress::gameCount = 0;
int LevelProgress::level_ = 1;

namespace {
constexpr int kLastSlot = LevelProgress::scenesCount - 1;  // 40
// A wrap restarts here, so it skips slots 1 to 10.
constexpr int kWrapSlot = 11;
}  // namespace

// Must match the initial values above, since statics outlive the scene objects.
void LevelProgress::resetStatics() {
    singleton = nullptr;
    currentLevelProgress = 1;
    isFirstGame = true;
    gameCount = 0;
    level_ = 1;
}

void LevelProgress::registerType(TypeRegistry& registry) {
    registry.add<LevelProgress>("LevelProgress")
        .reset(&LevelProgress::resetStatics)
        .stat("level", [] { return nlohmann::json(level_); })
        .stat("currentLevelProgress", [] { return nlohmann::json(currentLevelProgress); })
        .stat("isFirstGame", [] { return nlohmann::json(isFirstGame); })
        .stat("gameCount", [] { return nlohmann::json(gameCount); })
        .singleton("singleton", [] { return singleton.get(); })
        .method("GoToNextLevel", &LevelProgress::GoToNextLevel);
}

void LevelProgress::awake() {
    if (!singleton) {
        singleton = this;
        // Runs before the reads below, so a saved level of -5 has already become 1 when setLevel()
        // takes it.
        repairSavedValues(store(), log());
    } else {
        destroy(gameObject());
    }
    engine().keepOnLoad(gameObject());

    ValueStore& values = store();
    setLevel(1);
    currentLevelProgress = 1;
    if (values.hasKey(keys::kLevel)) setLevel(values.getInt(keys::kLevel));

    // Only the key's presence counts, not its value. It is written in the same batch as the line.
    if (values.hasKey(keys::kLevelsIsGenerated)) {
        if (values.hasKey(keys::kCurrentLevel)) currentLevelProgress = values.getInt(keys::kCurrentLevel);
        if (currentLevelProgress < 1) {
            // A slot below 1 would name the start scene and reload it forever.
            log().write("saved level progress " + std::to_string(currentLevelProgress) +
                        " is out of range, starting from slot 1");
            currentLevelProgress = 1;
        }
        if (currentLevelProgress > kLastSlot) {
            // Past the last slot (41 is written for a moment during a wrap): the wrap is finished now.
            log().write("saved level progress " + std::to_string(currentLevelProgress) +
                        " is past the last slot, starting a new line from slot " + std::to_string(kWrapSlot));
            ResetCurrentLevel();
            GenerateLevelsLine();
            engine().loadScene(currentLevelProgress);
        } else {
            std::string fault;
            // The whole line is checked here because a level repeated inside a block passes the
            // single-slot check in sceneForSlot().
            if (!lineIsWhole(fault)) {
                log().write("level line damaged (" + fault + "), building a new one");
                GenerateLevelsLine();
            }
            engine().loadScene(sceneForSlot(currentLevelProgress));
        }
    } else {
        // First launch: the line, the values every launch starts with, and whatever the first level's start
        // writes (the skin it works towards) land in one transaction, at the end of that level's first
        // frame. A crash before then leaves a store that is still a first launch.
        engine().groupStoreWritesUntilNextSceneRuns();
        StoreBatch batch;
        keys::addFirstLaunchValues(values, batch);
        GenerateLevelsLine(batch);
        values.commit(batch);
        // Slot 1 of a new line holds 1, so the slot number serves as the build index here.
        engine().loadScene(currentLevelProgress);
    }

    isFirstGame = true;
    gameCount = 0;
}

void LevelProgress::GoToNextLevel() {
    currentLevelProgress += 1;
    if (level_ == std::numeric_limits<int>::max()) {
        // The number shown stops here rather than wrapping to a negative one.
        log().write("level number " + std::to_string(level_) + " is the largest there is; it stays");
    } else {
        setLevel(level_ + 1);
    }
    ValueStore& values = store();
    // Saved before the range test, so finishing slot 40 stores 41 until ResetCurrentLevel()
    // replaces it with 11; awake() treats a stored 41 as an unfinished wrap.
    values.setInt(keys::kCurrentLevel, currentLevelProgress);
    values.setInt(keys::kLevel, level_);
    if (currentLevelProgress <= kLastSlot) {
        engine().loadScene(sceneForSlot(currentLevelProgress));
    } else {
        ResetCurrentLevel();
        GenerateLevelsLine();
        engine().loadScene(currentLevelProgress);
    }
}

void LevelProgress::GenerateLevelsLine() {
    StoreBatch batch;
    GenerateLevelsLine(batch);
    store().commit(batch);
}

// Slots 1 to 9 and 40 hold their own number. Each block b from 1 to 3 keeps 10b and 10b+9 in place
// and shuffles the eight levels between: for b = 2, slots 20 and 29 are fixed and 21 to 28 are
// mixed. Slot 0 stays 0, and the line checks skip it.
void LevelProgress::GenerateLevelsLine(StoreBatch& batch) {
    levels.assign(scenesCount, 0);
    for (int i = 1; i <= 9; ++i) levels[static_cast<std::size_t>(i)] = i;
    for (int b = 1; b < scenesCount / 10; ++b) {
        std::vector<int> block(8);
        for (int k = 0; k < 8; ++k) block[static_cast<std::size_t>(k)] = 10 * b + 1 + k;
        MixLevels(block);
        levels[static_cast<std::size_t>(10 * b)] = 10 * b;
        for (int k = 0; k < 8; ++k)
            levels[static_cast<std::size_t>(10 * b + 1 + k)] = block[static_cast<std::size_t>(k)];
        levels[static_cast<std::size_t>(10 * b + 9)] = 10 * b + 9;
    }
    levels[kLastSlot] = kLastSlot;
    for (int i = 0; i < scenesCount; ++i)
        batch.setInt(keys::generatedLevel(i), levels[static_cast<std::size_t>(i)]);
    batch.setInt(keys::kLevelsIsGenerated, 1);
}

std::vector<int>& LevelProgress::MixLevels(std::vector<int>& values) {
    const int n = static_cast<int>(values.size());
    // Each pass settles position i by swapping in one of the values not yet placed, possibly its
    // own, so none is lost or repeated. The index r must stay below n.
    for (int i = 0; i < n; ++i) {
        const int r = random().range(i, n);
        std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(r)]);
    }
    return values;
}

void LevelProgress::ResetCurrentLevel() {
    currentLevelProgress = kWrapSlot;
    store().setInt(keys::kCurrentLevel, kWrapSlot);
}

// A negative slot checks slots 1 to 40, any other value just that slot. It stops at the first bad
// slot and describes it in fault, which is left untouched on success.
bool LevelProgress::lineIsSound(int slot, std::string& fault) {
    const ValueStore& values = store();
    const int from = slot < 0 ? 1 : slot;
    const int to = slot < 0 ? kLastSlot : slot;
    for (int i = from; i <= to; ++i) {
        const std::string key = keys::generatedLevel(i);
        if (!values.hasKey(key)) {
            fault = "\"" + key + "\" is missing";
            return false;
        }
        const int value = values.getInt(key);
        if (value < 1 || value > kLastSlot) {
            fault = "\"" + key + "\" holds " + std::to_string(value);
            return false;
        }
    }
    return true;
}

bool LevelProgress::lineIsWhole(std::string& fault) {
    if (!lineIsSound(-1, fault)) return false;
    const ValueStore& values = store();
    for (int b = 1; b < scenesCount / 10; ++b) {
        // Slots 10b+1 .. 10b+8 hold each of the levels 10b+1 .. 10b+8 once.
        unsigned seen = 0;
        for (int k = 1; k <= 8; ++k) {
            const int slot = 10 * b + k;
            const int value = values.getInt(keys::generatedLevel(slot));
            // For slot 23 holding 27, b is 2 and the offset is 27 - 20 - 1 = 6, so bit 6 is set.
            // Eight different offsets from 0 to 7 leave no level of the block out.
            const int offset = value - 10 * b - 1;
            if (offset < 0 || offset >= 8) {
                fault = "\"" + keys::generatedLevel(slot) + "\" holds " + std::to_string(value);
                return false;
            }
            if ((seen & (1u << offset)) != 0) {
                fault = "level " + std::to_string(value) + " twice in slots " + std::to_string(10 * b + 1) +
                        " to " + std::to_string(10 * b + 8);
                return false;
            }
            seen |= 1u << offset;
        }
    }
    return true;
}

// Expects a slot from 1 to 40. The value comes from the store rather than from levels, which stays
// empty when a saved line is resumed without a rebuild.
int LevelProgress::sceneForSlot(int slot) {
    std::string fault;
    if (!lineIsSound(slot, fault)) {
        log().write("level line damaged (" + fault + "), building a new one");
        GenerateLevelsLine();
    }
    return store().getInt(keys::generatedLevel(slot));
}

}  // namespace rb
