/*
 * Builds the numbered store keys from their prefixes and gathers the first-launch values the store
 * still lacks; the caller must commit the batch for them to be saved.
 */
#include "core/SaveKeys.h"

#include "platform/store/StoreBatch.h"
#include "platform/store/ValueStore.h"

namespace rb::keys {

std::string generatedLevel(int slot) {
    return std::string(kGeneratedLevelPrefix) + std::to_string(slot);
}

std::string openSkin(int skinId) {
    return std::string(kOpenSkinPrefix) + std::to_string(skinId);
}

void addFirstLaunchValues(const ValueStore& store, StoreBatch& batch) {
    if (!store.hasKey(kMoney)) batch.setFloat(kMoney, 0.0f);
    const std::string defaultSkin = openSkin(0);
    if (!store.hasKey(defaultSkin)) batch.setInt(defaultSkin, 1);
}

}  // namespace rb::keys
