/*
 * Switches pictures in a list, either one entry alone or the whole list at once.
 */
#include "skins/SkinIcons.h"

#include "platform/scene/GameObject.h"

namespace rb {

void setIconShown(const std::vector<Ref<GameObject>>& icons, int index, bool shown) {
    if (index < 0 || static_cast<std::size_t>(index) >= icons.size()) return;
    if (const Ref<GameObject>& icon = icons[static_cast<std::size_t>(index)]) icon->setActive(shown);
}

// Sets each filled entry one way or the other, so what was visible before does not matter.
void showOnlyIcon(const std::vector<Ref<GameObject>>& icons, int index) {
    for (std::size_t k = 0; k < icons.size(); ++k) {
        if (icons[k]) icons[k]->setActive(static_cast<int>(k) == index);
    }
}

}  // namespace rb
