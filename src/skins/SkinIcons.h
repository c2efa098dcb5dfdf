#pragma once

#include <vector>

#include "platform/scene/Object.h"

namespace rb {

class GameObject;

// Lists of skin pictures, indexed by skin id or by skin id - 1 as each list says. An index outside the
// list (a skin the scene has no picture for) or an empty entry is skipped.

// Shows or hides entry `index`.
void setIconShown(const std::vector<Ref<GameObject>>& icons, int index, bool shown);
// Shows entry `index` and hides every other one; -1 hides them all.
void showOnlyIcon(const std::vector<Ref<GameObject>>& icons, int index);

}  // namespace rb
