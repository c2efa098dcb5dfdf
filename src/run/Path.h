#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace rb {

class TypeRegistry;

// The route of a level: path points in travel order. Each point's position is a target and its rotation
// the orientation the rider turns to while approaching it. A scene must give at least one point.
class Path : public Behaviour {
  public:
    int lenght() const { return static_cast<int>(_pathPoints.size()); }
    // The point at `index`, clamped into the path: below 0 the first, lenght or above the last.
    Transform& GetPoint(int index) const;

    static void registerType(TypeRegistry& registry);

  private:
    std::vector<Ref<Transform>> _pathPoints;
};

}  // namespace rb
