#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class StoreBatch;
class TypeRegistry;

// Starts the game from the start scene, owns the level counters and the order in which the level scenes
// are played (the level line: 41 slots kept in the saved value store), and loads the level scene.
class LevelProgress : public Behaviour {
  public:
    static constexpr int scenesCount = 41;

    static Ref<LevelProgress> singleton;
    static int currentLevelProgress;
    static bool isFirstGame;
    static int gameCount;
    static int level() { return level_; }

    // Advances one slot, saves, and loads the next level scene (after the current frame).
    void GoToNextLevel();

    static void registerType(TypeRegistry& registry);

  protected:
    void awake() override;

  private:
    static void setLevel(int value) { level_ = value; }
    static void resetStatics();

    // Builds a new line into `levels` and adds its 42 keys to `batch`; the caller commits it, so that the
    // line is in the store whole or not at all.
    void GenerateLevelsLine(StoreBatch& batch);
    void GenerateLevelsLine();
    std::vector<int>& MixLevels(std::vector<int>& levels);
    void ResetCurrentLevel();
    // The build index saved for a slot; rebuilds a damaged line first (logged).
    int sceneForSlot(int slot);
    bool lineIsSound(int slot, std::string& fault);
    // The whole saved line: every slot present and in range, each block a shuffle of its own levels.
    bool lineIsWhole(std::string& fault);

    static int level_;
    std::vector<int> levels;
};

}  // namespace rb
