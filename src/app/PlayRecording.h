#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/Pointer.h"
#include "platform/store/StoredValue.h"
#include "platform/time/DateTime.h"

namespace rb {

class ValueStore;

// A play as a file (--record, --replay): what made the run what it was, so that playing it back yields the
// same game events and the same saved values. JSON lines: a header with the random seed, the local clock
// at the start and every saved value the run started with; then one line per frame with its real time and
// what the primary pointer did before it (presses and releases in order, where it ended, pressed or not).
// Floats are kept bit for bit.
struct PlayHeader {
    std::uint64_t seed = 0;
    DateTime clock;
    std::vector<std::pair<std::string, StoredValue>> store;
};

struct PlayFrame {
    float dt = 0.0f;
    std::vector<Pointer::Transition> transitions;
    glm::vec2 at{0.0f};
    bool down = false;
};

// Writes a recording as the run goes; each frame line is flushed, so a run that is killed keeps its frames.
class PlayRecorder {
  public:
    // Null with `error` when the file cannot be written.
    static std::unique_ptr<PlayRecorder> create(const std::filesystem::path& file, const PlayHeader& header,
                                                std::string& error);
    // Before the frame: its time and what the pointer did since the last one.
    void frame(float dt, const Pointer& pointer);

  private:
    std::ofstream out_;
};

// Reads a recording whole and hands out its frames in order.
class PlayReplayer {
  public:
    // Null with `error` naming the file and line when it cannot be read.
    static std::unique_ptr<PlayReplayer> load(const std::filesystem::path& file, std::string& error);
    const PlayHeader& header() const { return header_; }
    std::size_t frameCount() const { return frames_.size(); }
    // The next frame, nullopt after the last.
    std::optional<PlayFrame> next();
    // Before the frame: the pointer events that reproduce the recorded sample.
    static void apply(const PlayFrame& frame, Pointer& pointer);

  private:
    PlayHeader header_;
    std::vector<PlayFrame> frames_;
    std::size_t next_ = 0;
};

// Every saved value of a store, in key order.
std::vector<std::pair<std::string, StoredValue>> storeContents(const ValueStore& store);
// A saved value as JSON that reads back exactly: {"int": n}, {"float": bits}, {"text": s}.
nlohmann::json exactJson(const StoredValue& value);

}  // namespace rb
