#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/log/Log.h"
#include "platform/time/DateTime.h"

namespace rb {

class AudioSystem;
class Haptics;
class ValueStore;

// How an engine is made (runtime/Runtime.h makes it).
struct EngineOptions {
    std::filesystem::path assetDir;      // holds scenes/, prefabs/, ...; empty: no scene files
    std::optional<std::uint64_t> seed;   // random seed; clock-seeded when absent
    std::optional<DateTime> clockStart;  // local time at start; the machine's when absent
    // Opens the saved value store (its faults go to the engine log); an in-memory store when absent.
    std::function<std::unique_ptr<ValueStore>(Log&)> openStore;
    Log::Echo logEcho = Log::Echo::ToStderr;
    // Opens the sound output; a SilentAudioSystem (counts plays, hears nothing) when absent.
    std::function<std::unique_ptr<AudioSystem>(Log&)> openAudio;
    // Opens the vibration motor; a Haptics that only notes requests when absent.
    std::function<std::unique_ptr<Haptics>(Log&)> openHaptics;
};

}  // namespace rb
