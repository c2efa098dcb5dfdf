/*
 * Translates placements to their names and back through one table indexed by the enum value.
 */
#include "host/ADName.h"

#include <array>

namespace rb {

namespace {
// The order must follow the enumerators: index 9 holds "ShowVideo_AddKeys", whose value is 9.
// Leaving a name out still compiles, but shifts the later ones and leaves the last entry empty.
constexpr std::array<std::string_view, kADNameCount> kNames = {
    "None",
    "ShowStart",
    "ShowSkinShop",
    "Show30sYS",
    "ShowSign",
    "ShowWinAndlose",
    "ShowVideo_ChangeSkin",
    "ShowVideo_OpenSingleBox",
    "ShowVideo_SkipLevel",
    "ShowVideo_AddKeys",
    "ShowVideo_TrySkin",
    "ShowVideo_ClaimSkin",
    "ShowVideo_GoToNextLevel",
    "ShowVideo_KeepSkin",
    "ShowVideo_OpenThreeBoxs",
    "ShowVideo_Sign",
    "ShowVideo_AddReward",
};
}  // namespace

std::string_view enumName(ADName name) {
    // A negative value becomes a huge unsigned index, so the single bound test rejects it too.
    const auto i = static_cast<std::size_t>(name);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<ADName> adNameFromText(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == text) return static_cast<ADName>(i);
    }
    return std::nullopt;
}

}  // namespace rb
