#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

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

    void GenerateLevelsLine();
    std::vector<int>& MixLevels(std::vector<int>& levels);
    void ResetCurrentLevel();
    // The build index saved for a slot; rebuilds a damaged line first (logged).
    int sceneForSlot(int slot);
    bool lineIsSound(int slot, std::string& fault);

    static int level_;
    std::vector<int> levels;
};

}  // namespace rb
