#pragma once

#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/SaveKeys.h"
#include "platform/store/ValueStore.h"

namespace rb::test {

// What a saved game must look like at any moment a process may die, and after any number of levels: the
// level line whole or absent (never a torn one), each block a shuffle of its own levels, the first launch's
// values beside the line, and every counter in its range. Returns one line per fault; empty when sound.
inline std::vector<std::string> saveFaults(const ValueStore& s) {
    std::vector<std::string> faults;
    int slots = 0;
    for (int i = 0; i <= 40; ++i) slots += s.hasKey(keys::generatedLevel(i)) ? 1 : 0;
    const bool generated = s.hasKey(keys::kLevelsIsGenerated);
    if (slots != 0 && slots != 41)
        faults.push_back("a torn level line: " + std::to_string(slots) + " of 41 slots");
    if (generated != (slots == 41)) {
        faults.push_back(std::string("\"LevelsIsGenerated\" ") + (generated ? "without" : "missing beside") +
                         " the line");
    }
    if (slots == 41) {
        auto slot = [&](int i) { return s.getInt(keys::generatedLevel(i), -1); };
        for (int i = 1; i <= 10; ++i) {
            if (slot(i) != i)
                faults.push_back("slot " + std::to_string(i) + " holds " + std::to_string(slot(i)));
        }
        for (int b = 1; b <= 3; ++b) {
            if (slot(10 * b + 9) != 10 * b + 9 || (b < 3 ? slot(10 * b + 10) : slot(40)) != 10 * b + 10)
                faults.push_back("block " + std::to_string(b) + ": a fixed slot moved");
            std::set<int> block;
            for (int k = 1; k <= 8; ++k) block.insert(slot(10 * b + k));
            std::set<int> want;
            for (int k = 1; k <= 8; ++k) want.insert(10 * b + k);
            if (block != want)
                faults.push_back("block " + std::to_string(b) + " is not a shuffle of its levels");
        }
    }
    // The first launch's values land with the line, the first level's skin progress included.
    for (const std::string_view key :
         {keys::kMoney, std::string_view("OpenSkin 0"), keys::kOpenedSkin, keys::kSkinProgress}) {
        if (s.hasKey(key) != (slots == 41)) {
            faults.push_back((slots == 41 ? "a line without \"" : "\"") + std::string(key) +
                             (slots == 41 ? "\"" : "\" without a line"));
        }
    }
    // 41 stands for a moment between the two saves of a wrap; start-up completes the wrap.
    if (s.hasKey(keys::kCurrentLevel)) {
        const int current = s.getInt(keys::kCurrentLevel);
        if (current < 1 || current > 41) faults.push_back("\"currentLevel\" " + std::to_string(current));
        if (slots != 41) faults.push_back("\"currentLevel\" without a line");
    }
    if (s.hasKey(keys::kLevel) && s.getInt(keys::kLevel) < 1) faults.push_back("\"Level\" below 1");
    const int keyCount = s.getInt(keys::kKeyCount, 0);
    if (keyCount < 0 || keyCount > 3) faults.push_back("\"KeyCount\" " + std::to_string(keyCount));
    const float money = s.getFloat(keys::kMoney, 0.0f);
    if (!(money >= 0.0f) || !std::isfinite(money)) faults.push_back("\"Money\" " + std::to_string(money));
    const int signNum = s.getInt(keys::kSignNum, 0);
    if (signNum < 0 || signNum > 6) faults.push_back("\"SignNum\" " + std::to_string(signNum));
    return faults;
}

}  // namespace rb::test
