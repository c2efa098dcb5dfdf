#pragma once

#include <string>

#include "platform/render/RgbaImage.h"

namespace rb {

// Writes an RGBA8 image (top row first) as a PNG file. Returns false with a message in `error` when the
// image is empty or malformed or the file cannot be written; never throws.
bool writePng(const RgbaImage& image, const std::string& path, std::string& error);

}  // namespace rb
