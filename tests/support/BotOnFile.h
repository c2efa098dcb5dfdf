#pragma once

#include <filesystem>

#include "app/Options.h"

namespace rb::test {

// A headless game the bot plays (AutoplayBot before each frame), on the store file `store`, its writes
// made from the store's writer thread or on the game's own.
inline Options botOnFile(const std::filesystem::path& store, bool writerThread) {
    Options o;
    o.assets = RAILBLADE_ASSET_DIR;
    o.headless = o.autoplay = true;
    o.seed = 5;
    o.store = store;
    o.storeWriterThread = writerThread;
    return o;
}

}  // namespace rb::test
