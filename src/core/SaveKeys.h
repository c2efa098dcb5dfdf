#pragma once

#include <string>
#include <string_view>

namespace rb {
class StoreBatch;
class ValueStore;
}  // namespace rb

namespace rb::keys {

// Every key of the saved value store, as a store written by one build must be read by the next.
inline constexpr std::string_view kLevel = "Level";                           // int
inline constexpr std::string_view kCurrentLevel = "currentLevel";             // int
inline constexpr std::string_view kLevelsIsGenerated = "LevelsIsGenerated";   // int, presence only
inline constexpr std::string_view kGeneratedLevelPrefix = "GeneratedLevel ";  // + slot, int
inline constexpr std::string_view kMoney = "Money";                           // float
inline constexpr std::string_view kKeyCount = "KeyCount";                     // int
inline constexpr std::string_view kChoicedSkinID = "ChoicedSkinID";           // int
inline constexpr std::string_view kOpenSkinPrefix = "OpenSkin ";              // + skin id, int, presence only
inline constexpr std::string_view kOpenedSkin = "openedSkin";                 // int
inline constexpr std::string_view kSkinProgress = "skinProgress";             // float
inline constexpr std::string_view kSound = "sound";                           // int 1 = on
inline constexpr std::string_view kMusic = "music";                           // int 1 = on
inline constexpr std::string_view kVibro = "vibro";                           // int 1 = on
inline constexpr std::string_view kPolicy = "policy";                         // int
inline constexpr std::string_view kSignNum = "SignNum";                       // int
inline constexpr std::string_view kLastDay = "LastDay";                       // text

// Skin ids run from 0 (the default skin) to kSkinCount - 1: the sword's models, the shop's tiles and the
// pictures the scenes hold, one per id.
inline constexpr int kSkinCount = 12;

// "GeneratedLevel 7": the prefix, then the number in decimal without leading zeros.
std::string generatedLevel(int slot);
std::string openSkin(int skinId);

// The values a first launch writes before any player action besides the level line: "Money" 0 (the
// wallet's opening balance) and "OpenSkin 0" (the default skin, owned from the start), each only when
// absent. The level sequence writes them with its first line, in the first launch's one transaction; the
// wallet and the shop then find them present.
void addFirstLaunchValues(const ValueStore& store, StoreBatch& batch);

}  // namespace rb::keys
