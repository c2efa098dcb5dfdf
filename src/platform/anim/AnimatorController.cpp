/*
 * Finds parameters, states and clips by exact name. All three share one linear search that returns
 * the index of the first match, the form in which the controller's tables refer to each other, or
 * kNone.
 */
#include "platform/anim/AnimatorController.h"

namespace rb {

namespace {
template <class T>
int indexByName(const std::vector<T>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return AnimatorController::kNone;
}
}  // namespace

int AnimatorController::findParameter(std::string_view name) const {
    return indexByName(parameters, name);
}

int AnimatorController::findState(std::string_view name) const {
    return indexByName(states, name);
}

int AnimatorController::findClip(std::string_view name) const {
    return indexByName(clips, name);
}

}  // namespace rb
