#pragma once

#include <optional>
#include <string_view>

namespace rb {

// The ad placements. A value's name is also the name of the host activity method that shows it.
enum class ADName {
    None = 0,
    ShowStart = 1,
    ShowSkinShop = 2,
    Show30sYS = 3,
    ShowSign = 4,
    ShowWinAndlose = 5,
    ShowVideo_ChangeSkin = 6,
    ShowVideo_OpenSingleBox = 7,
    ShowVideo_SkipLevel = 8,
    ShowVideo_AddKeys = 9,
    ShowVideo_TrySkin = 10,
    ShowVideo_ClaimSkin = 11,
    ShowVideo_GoToNextLevel = 12,
    ShowVideo_KeepSkin = 13,
    ShowVideo_OpenThreeBoxs = 14,
    ShowVideo_Sign = 15,
    ShowVideo_AddReward = 16,
};
inline constexpr int kADNameCount = 17;

// "" for a value outside the enumeration.
std::string_view enumName(ADName name);
std::optional<ADName> adNameFromText(std::string_view text);

}  // namespace rb
