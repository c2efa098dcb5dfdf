#pragma once

namespace rb {

// What a chest of the chest room holds.
enum class BoxType { reward = 0, skin = 1 };

}  // namespace rb
