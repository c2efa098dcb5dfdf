#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace rb {

class Image;
class Text;
class TypeRegistry;

// The menu's level display: "关卡 " and the level number, the pictures of the block of ten being played
// and of the one after it, and ten points coloured played, current and coming.
class LevelProgressUI : public Behaviour {
  public:
    // The block (0 to 3) and the point within it (0 to 9) of a progress slot (1 to 40).
    struct Place {
        int block = 0;
        int point = 0;
    };
    static Place placeOf(int progressSlot);

    static void registerType(TypeRegistry& registry);

  protected:
    void start() override;

  private:
    Ref<Text> _currentLevel;
    std::vector<Ref<GameObject>> _currentEnvironmentIcons;
    std::vector<Ref<GameObject>> _nextEnvironmentIcons;
    std::vector<Ref<Image>> _levelProgressPoints;
    glm::vec4 _previousLevelColor{1.0f};
    glm::vec4 _currentLevelColor{1.0f};
    glm::vec4 _nextLevelColor{1.0f};
};

}  // namespace rb
