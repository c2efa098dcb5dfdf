#include "core/SaveKeys.h"

namespace rb::keys {

std::string generatedLevel(int slot) {
    return std::string(kGeneratedLevelPrefix) + std::to_string(slot);
}

std::string openSkin(int skinId) {
    return std::string(kOpenSkinPrefix) + std::to_string(skinId);
}

}  // namespace rb::keys
