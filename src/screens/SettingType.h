#pragma once

#include <string_view>

namespace rb {

// The three switches of the settings menu.
enum class SettingType { sound = 0, music = 1, vibro = 2 };

std::string_view enumName(SettingType type);

}  // namespace rb
