/*
 * Loads the sprite sheet on the first request and answers later ones from the stored sheet or
 * error, without touching the disk.
 */
#include "platform/render/SpriteLibrary.h"

namespace rb {

std::shared_ptr<const SpriteSheet> SpriteLibrary::sheet(std::string& error) {
    if (!tried_) {
        tried_ = true;
        if (dir_.empty()) {
            error_ = "sprite sheet: the engine has no asset folder";
        } else {
            sheet_ = SpriteSheet::load(dir_, error_);
        }
    }
    if (!sheet_) error = error_;
    return sheet_;
}

}  // namespace rb
