/*
 * Switches one row of key icons to match a count: with `held` 2 and six icons, entries 0, 1 and 5
 * are on.
 */
#include "economy/KeyIcons.h"

#include "platform/scene/GameObject.h"

namespace rb {

void showKeyIcons(const std::vector<Ref<GameObject>>& icons, int held) {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (!icons[i]) continue;
        const int index = static_cast<int>(i);
        icons[i]->setActive(index < kMaxKeys ? index < held : index - kMaxKeys >= held);
    }
}

}  // namespace rb
