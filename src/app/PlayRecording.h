#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/Pointer.h"
#include "platform/store/StoredValue.h"
#include "platform/time/DateTime.h"

namespace rb {

class ValueStore;

// A play as a file (--record, --replay): what made the run what it was, so that playing it back yields the
// same game events and the same saved values. JSON lines (docs/driver.md, "Recordings"):
//   a header: the version, the random seed, the local clock at the start, the screen size, how the
//     simulated host shows videos, and every saved value the run started with;
//   one line per frame: its real time and what the primary pointer did before it (presses and releases
//     in order, where it ended, pressed or not), and the screen size when it changed;
//   one line per driver command that changed the game between two frames, the request as it came and
//   whether it succeeded;
//   a closing line with the number of frames and commands, so that a cut file is told from a whole one,
//   and a checksum of every byte before it, so that a changed one is told from the file as written.
// Floats are kept bit for bit.
struct PlayHeader {
    std::uint64_t seed = 0;
    DateTime clock;
    glm::ivec2 screen{1080, 1920};
    std::string video;  // the simulated host's video policy (enumName of SimPolicy::Video)
    std::vector<std::pair<std::string, StoredValue>> store;
};

// A driver request of the recording, with how it ended in the play (a replay must end it the same way)
// and the line it is on (named when it does not).
struct RecordedCommand {
    nlohmann::json request;
    bool ok = true;
    int line = 0;
};

struct PlayFrame {
    float dt = 0.0f;
    std::vector<Pointer::Transition> transitions;
    glm::vec2 at{0.0f};
    bool down = false;
    std::optional<glm::ivec2> screen;             // the screen size from this frame on, when it changed
    std::vector<RecordedCommand> commandsBefore;  // driver requests run between the previous frame and this
};

// The checksum of a recording's lines (64-bit FNV-1a over their bytes, newlines included): it changes
// with any one changed byte. `sum` is the value so far (start from kRecordingSumStart).
inline constexpr std::uint64_t kRecordingSumStart = 0xcbf29ce484222325ULL;
std::uint64_t recordingSum(std::uint64_t sum, std::string_view bytes);
// The closing line of a recording of `frames` frames and `commands` commands whose lines before it have
// the checksum `sum`, without its newline.
std::string closingLine(std::size_t frames, long commands, std::uint64_t sum);

// Writes a recording as the run goes; each line is flushed, so a run that is killed keeps its frames (a
// replay refuses it all the same: its closing line is missing).
class PlayRecorder {
  public:
    // Null with `error` when the file cannot be written.
    static std::unique_ptr<PlayRecorder> create(const std::filesystem::path& file, const PlayHeader& header,
                                                std::string& error);
    // Before the frame: its time, what the pointer did since the last one, the screen size.
    void frame(float dt, const Pointer& pointer, glm::ivec2 screen);
    // A driver request that changed the game, as it came, once it has run: `ok` is how it ended.
    void command(const nlohmann::json& request, bool ok);
    // The closing line.
    void finish();

  private:
    void line(const std::string& text);

    std::ofstream out_;
    std::uint64_t sum_ = kRecordingSumStart;
    glm::ivec2 screen_{0};
    long frames_ = 0;
    long commands_ = 0;
};

// Reads a recording whole and hands out its frames in order, each with the commands before it.
class PlayReplayer {
  public:
    // The version this program writes, and the newest it reads.
    static constexpr int kVersion = 3;

    // Null with `error` naming the file and line when it cannot be read.
    static std::unique_ptr<PlayReplayer> load(const std::filesystem::path& file, std::string& error);
    // The same from a stream; `label` names it in the error.
    static std::unique_ptr<PlayReplayer> read(std::istream& in, const std::string& label, std::string& error);
    const PlayHeader& header() const { return header_; }
    std::size_t frameCount() const { return frames_.size(); }
    bool hasCommands() const;
    // The next frame, nullopt after the last.
    std::optional<PlayFrame> next();
    // The commands after the last frame (those before a frame come with it).
    const std::vector<RecordedCommand>& trailingCommands() const { return trailing_; }
    // Before the frame: the pointer events that reproduce the recorded sample.
    static void apply(const PlayFrame& frame, Pointer& pointer);

  private:
    PlayHeader header_;
    std::vector<PlayFrame> frames_;
    std::vector<RecordedCommand> trailing_;
    std::size_t next_ = 0;
};

// Every saved value of a store, in key order.
std::vector<std::pair<std::string, StoredValue>> storeContents(const ValueStore& store);
// A saved value as JSON that reads back exactly: {"int": n}, {"float": bits}, {"text": s}.
nlohmann::json exactJson(const StoredValue& value);

}  // namespace rb
