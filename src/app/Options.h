#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/time/DateTime.h"

namespace rb {

// The command line of the railblade program.
struct Options {
    // Who plays the host activity: the simulated one, or an activity of ours in a Java VM through JNI.
    enum class Host { Sim, Jni };

    bool headless = false;
    bool driver = false;
    bool autoplay = false;
    bool help = false;
    std::filesystem::path store;   // empty: the default file in the user's data folder
    std::filesystem::path assets;  // empty: the built-in asset folder
    std::optional<std::uint64_t> seed;
    std::optional<DateTime> clock;
    std::optional<long> frames;  // headless: frames to run (default: until quit)
    int fps = 60;
    std::optional<long> frameTimes;  // with --autoplay: time this many frames of the bot's run, then log them
    std::filesystem::path screenshot;  // headless: write the frame after `frames` frames as PNG
    std::filesystem::path record;      // write the play to this file (PlayRecording)
    std::filesystem::path replay;      // play this recording back instead of live input
    std::filesystem::path trace;       // write every game event and, at the end, the saved values
    Host host = Host::Sim;
    // Not an option of the command line: benchmarks set it to compare the store writing its file on the
    // game's own thread (false) with its writer thread.
    bool storeWriterThread = true;
};

// Parses argv. On a fault, returns nullopt and sets `error` to a one-line message.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
// The --help text: every option, the default store path and the window's controls.
std::string usageText();

}  // namespace rb
