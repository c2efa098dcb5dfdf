/*
 * Assembles the whole WAV image in memory, header first and samples after, then writes it in one
 * go. The put helpers emit the low byte first whatever the host's byte order.
 */
#include "platform/audio/WavWriter.h"

#include <cassert>
#include <fstream>
#include <vector>

namespace rb {

namespace {

void put16(std::vector<char>& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::vector<char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The array holds four letters and a terminator; only the letters are written.
void tag(std::vector<char>& out, const char (&four)[5]) {
    out.insert(out.end(), four, four + 4);
}

}  // namespace

std::string WavWriter::write(const std::filesystem::path& path, std::span<const std::int16_t> samples,
                             int sampleRate, int channels) {
    assert(sampleRate > 0 && channels > 0 && samples.size() % static_cast<std::size_t>(channels) == 0 &&
           "whole frames at a positive rate");
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    tag(out, "RIFF");
    // Counts everything after this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples. 100 samples give 236.
    put32(out, 36 + dataBytes);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<std::uint32_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);
    tag(out, "data");
    put32(out, dataBytes);
    // The unsigned cast keeps the bit pattern, so -2 is stored as FE FF.
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path.string() + " for writing";
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes buffered bytes, so the check after it also catches a late write failure.
    file.close();
    if (!file) return "cannot write " + path.string();
    return {};
}

}  // namespace rb
