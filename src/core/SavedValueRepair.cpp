#include "core/SavedValueRepair.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/SaveKeys.h"
#include "platform/log/Log.h"
#include "platform/store/ValueStore.h"

namespace rb {

namespace {

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void logRepair(Log& log, std::string_view key, double was, const char* range, const std::string& now) {
    log.write("saved value \"" + std::string(key) + "\" " + number(was) + " is out of range (" + range +
              "): " + now);
}

void repairInt(ValueStore& store, Log& log, std::string_view key, int lo, int hi, const char* range) {
    if (!store.hasKey(key)) return;
    const int v = store.getInt(key);
    if (v >= lo && v <= hi) return;
    const int fixed = v < lo ? lo : hi;
    logRepair(log, key, v, range, "set to " + std::to_string(fixed));
    store.setInt(key, fixed);
}

void repairFloat(ValueStore& store, Log& log, std::string_view key, float hi, const char* range) {
    if (!store.hasKey(key)) return;
    const float v = store.getFloat(key);
    if (v >= 0.0f && v <= hi) return;  // NaN is in no range
    const float fixed = v > hi ? hi : 0.0f;
    logRepair(log, key, v, range, "set to " + number(fixed));
    store.setFloat(key, fixed);
}

}  // namespace

void repairSavedValues(ValueStore& store, Log& log) {
    repairInt(store, log, keys::kLevel, 1, INT_MAX, "1 or more");
    repairInt(store, log, keys::kKeyCount, 0, 3, "0 to 3");
    // A balance beyond what a float holds is not one the game can add to: no upper bound but finiteness.
    repairFloat(store, log, keys::kMoney, FLT_MAX, "a finite amount of 0 or more");
    repairFloat(store, log, keys::kSkinProgress, 100.0f, "0 to 100");
    const std::string skinIds = "0 to " + std::to_string(keys::kSkinCount - 1);
    auto skinId = [&store](std::string_view key) {
        if (!store.hasKey(key)) return true;
        const int id = store.getInt(key);
        return id >= 0 && id < keys::kSkinCount;
    };
    if (!skinId(keys::kChoicedSkinID)) {
        // The default skin, which the sword wears for an id it has no model for.
        logRepair(log, keys::kChoicedSkinID, store.getInt(keys::kChoicedSkinID), skinIds.c_str(), "set to 0");
        store.setInt(keys::kChoicedSkinID, 0);
    }
    if (!skinId(keys::kOpenedSkin)) {
        // Absent, the skin progress bar chooses its next skin to earn, as after a reset.
        logRepair(log, keys::kOpenedSkin, store.getInt(keys::kOpenedSkin), skinIds.c_str(),
                  "a new skin to earn is chosen");
        store.deleteKey(keys::kOpenedSkin);
    }
    if (store.hasKey(keys::kSignNum)) {
        const int days = store.getInt(keys::kSignNum);
        if (days < 0 || days > 6) {
            // Absent reads as 0, the start of a cycle, as after the seventh claim.
            logRepair(log, keys::kSignNum, days, "0 to 6", "a new sign-in cycle starts");
            store.deleteKey(keys::kSignNum);
        }
    }
}

}  // namespace rb
