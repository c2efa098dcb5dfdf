#pragma once

#include <vector>

#include "platform/scene/Object.h"

namespace rb {

class GameObject;

// The key row of three slots: entries 0-2 are the filled-key icons of slots 1-3, entries from 3 on the
// empty-slot icons (entry 3 + s shows slot s + 1 empty). Shows `held` keys: filled icon i when i < held,
// empty icon j when j - 3 >= held. Missing entries are skipped.
void showKeyIcons(const std::vector<Ref<GameObject>>& icons, int held);

// The most keys a player holds.
inline constexpr int kMaxKeys = 3;

}  // namespace rb
