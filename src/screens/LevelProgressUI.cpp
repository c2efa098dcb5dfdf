/*
 * Shows where the current level lies within blocks of ten. placeOf() splits the progress number
 * into a block and a point; the block picks the current and next environment icons, and the point
 * decides the colours of the row. Everything is set once in start(), so later changes of progress
 * do not appear on this instance.
 */
#include "screens/LevelProgressUI.h"

#include "core/LevelProgress.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rb {

void LevelProgressUI::registerType(TypeRegistry& registry) {
    registry.add<LevelProgressUI>("LevelProgressUI")
        .field("_currentLevel", &LevelProgressUI::_currentLevel, Need::Required)
        .field("_currentEnvironmentIcons", &LevelProgressUI::_currentEnvironmentIcons)
        .field("_nextEnvironmentIcons", &LevelProgressUI::_nextEnvironmentIcons)
        .field("_levelProgressPoints", &LevelProgressUI::_levelProgressPoints)
        .field("_previousLevelColor", &LevelProgressUI::_previousLevelColor)
        .field("_currentLevelColor", &LevelProgressUI::_currentLevelColor)
        .field("_nextLevelColor", &LevelProgressUI::_nextLevelColor);
}

// Progress counts from 1, block and point from 0: 10 gives {0, 9}, 11 gives {1, 0} and 25 gives
// {2, 4}. The first ten need their own branch because integer division truncates towards zero, so
// the second formula would turn 10 into {1, -1}.
LevelProgressUI::Place LevelProgressUI::placeOf(int p) {
    if (p <= 10) return {0, p - 1};
    return {(p - 11) / 10 + 1, (p - 11) % 10};
}

void LevelProgressUI::start() {
    _currentLevel->setText("关卡 " + std::to_string(LevelProgress::level()));
    const Place at = placeOf(LevelProgress::currentLevelProgress);
    for (std::size_t i = 0; i < _currentEnvironmentIcons.size(); ++i) {
        if (_currentEnvironmentIcons[i])
            _currentEnvironmentIcons[i]->setActive(static_cast<int>(i) == at.block);
    }
    // Both icon lists use the same block index, so entry i here must hold the environment that
    // follows block i. A block beyond the end of a list leaves all its icons hidden.
    for (std::size_t i = 0; i < _nextEnvironmentIcons.size(); ++i) {
        if (_nextEnvironmentIcons[i]) _nextEnvironmentIcons[i]->setActive(static_cast<int>(i) == at.block);
    }
    for (std::size_t i = 0; i < _levelProgressPoints.size(); ++i) {
        Image* point = _levelProgressPoints[i].get();
        if (point == nullptr) continue;
        const int k = static_cast<int>(i);
        // For point 4, points 0 to 3 get the previous colour, 4 the current one and the rest the
        // next one.
        point->setColor(k < at.point    ? _previousLevelColor
                        : k == at.point ? _currentLevelColor
                                        : _nextLevelColor);
    }
}

}  // namespace rb
