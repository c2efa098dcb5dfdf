/*
 * Gives each setting its enumerator's name as text, and an empty string for a value outside the
 * enum.
 */
#include "screens/SettingType.h"

namespace rb {

std::string_view enumName(SettingType type) {
    switch (type) {
        case SettingType::sound:
            return "sound";
        case SettingType::music:
            return "music";
        case SettingType::vibro:
            return "vibro";
    }
    return "";
}

}  // namespace rb
