/*
 * Holds the checks on a level's point list and the lookup by index, which tolerates an index past
 * either end so that a traveller can step beyond the last point.
 */
#include "run/Path.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/TypeRegistry.h"

namespace rb {

void Path::registerType(TypeRegistry& registry) {
    registry.add<Path>("Path")
        .field("_pathPoints", &Path::_pathPoints, Need::Required)
        .check([](const Path& p) -> std::optional<std::string> {
            if (p._pathPoints.empty()) return "_pathPoints: a path needs at least one point";
            for (const auto& point : p._pathPoints) {
                if (!point) return "_pathPoints: every entry must name a point";
            }
            return std::nullopt;
        });
}

Transform& Path::GetPoint(int index) const {
    assert(!_pathPoints.empty() && "a path without points");
    // An empty path would give the bounds 0 and -1, which std::clamp does not allow, hence the
    // assert above.
    const int clamped = std::clamp(index, 0, lenght() - 1);
    Transform* t = _pathPoints[static_cast<std::size_t>(clamped)].get();
    assert(t && "a path point was destroyed");
    return *t;
}

}  // namespace rb
