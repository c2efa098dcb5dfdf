#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/SpriteSheet.h"

namespace rb {

// The engine's sprite sheet, read from <assets>/ui on first use and kept; a sheet that failed to load
// keeps its error, so every scene that names a sprite fails the same way.
class SpriteLibrary {
  public:
    explicit SpriteLibrary(std::filesystem::path assetDir)
        : dir_(assetDir.empty() ? assetDir : assetDir / "ui") {}

    // Null, with the reason in `error`, when there is no usable sheet.
    std::shared_ptr<const SpriteSheet> sheet(std::string& error);

  private:
    std::filesystem::path dir_;
    std::shared_ptr<const SpriteSheet> sheet_;
    std::string error_;
    bool tried_ = false;
};

}  // namespace rb
