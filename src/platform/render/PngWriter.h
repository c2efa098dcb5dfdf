#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/render/RgbaImage.h"

namespace rb {

// Writes an RGBA8 image (top row first) as a PNG file. Returns false with a message in `error` when the
// image is empty or malformed or the file cannot be written; never throws.
bool writePng(const RgbaImage& image, const std::string& path, std::string& error);

// The rows of a picture, asked for in order from the top: row `y`'s width * 4 bytes of RGBA8, valid until
// the next call; null when they cannot be had (the file is then not written).
using PngRows = std::function<const std::uint8_t*(int y)>;

// Writes a width x height picture from its rows as they come: memory stays a few rows and one chunk
// of the file, whatever the picture's size.
bool writePng(int width, int height, const PngRows& rows, const std::string& path, std::string& error);

}  // namespace rb
