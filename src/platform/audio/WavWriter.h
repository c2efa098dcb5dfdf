#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace rb {

// Writes 16-bit PCM WAV files (little-endian RIFF, interleaved channels).
class WavWriter {
  public:
    // Empty on success, otherwise what failed and where.
    static std::string write(const std::filesystem::path& path, std::span<const std::int16_t> samples,
                             int sampleRate, int channels = 1);
};

}  // namespace rb
