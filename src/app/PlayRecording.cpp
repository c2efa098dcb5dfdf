/*
 * Writes a play to a text file and reads it back for an exact replay. Each line is one JSON
 * object: a header with the starting state, then frames and driver commands in the order they
 * happened, then a closing line with counts and a checksum. PlayRecorder adds every line to a
 * running sum as it writes, and PlayReplayer::read() computes the same sum while it checks the
 * file, so both sides must treat bytes and newlines alike. A replay then takes frames with next()
 * and feeds each to the pointer with apply().
 */
#include "app/PlayRecording.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/SceneCommands.h"
#include "compat/StdCompat.h"
#include "platform/scene/JsonDepth.h"
#include "platform/store/ValueStore.h"

namespace rb {

namespace {

using Json = nlohmann::json;

constexpr const char* kMagic = "railblade-recording";

std::uint32_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// A float written as its bits; nullopt for anything else, or for NaN and infinity when `finite`.
std::optional<float> floatOf(const Json& j) {
    // The range is tested on 64 bits first, because get<std::uint32_t>() would silently cut a
    // larger number down. The float 1.0 is stored as 1065353216.
    if (!j.is_number_unsigned() || j.get<std::uint64_t>() > UINT32_MAX) return std::nullopt;
    const float f = std::bit_cast<float>(j.get<std::uint32_t>());
    // NaN and infinity have valid bit patterns, so they need a test of their own.
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

// Reads back what exactJson() writes: an object with exactly one key, which names the type. A
// wrong type under that key gives nullopt, so {"int": 1.5} is refused rather than rounded.
std::optional<StoredValue> valueOf(const Json& j) {
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    if (j.contains("int") && j["int"].is_number_integer()) {
        long long n = 0;
        // integerIn() reports a fault by a result that tests true, so falling through means `n` is
        // in range.
        if (Driver::integerIn(j["int"], "int", INT_MIN, INT_MAX, n)) return std::nullopt;
        return StoredValue{static_cast<int>(n)};
    }
    if (j.contains("float")) {
        if (auto f = floatOf(j["float"])) return StoredValue{*f};
        return std::nullopt;
    }
    if (j.contains("text") && j["text"].is_string()) return StoredValue{j["text"].get<std::string>()};
    return std::nullopt;
}

// The shape is checked before the elements are indexed, and the || chain keeps that order.
std::optional<glm::ivec2> screenOf(const Json& j) {
    long long w = 0, h = 0;
    if (!j.is_array() || j.size() != 2 || Driver::integerIn(j[0], "width", 1, 8192, w) ||
        Driver::integerIn(j[1], "height", 1, 8192, h))
        return std::nullopt;
    return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
}

Json screenJson(glm::ivec2 s) {
    return Json::array({s.x, s.y});
}

}  // namespace

// Mixes in one byte at a time, XOR first and then a multiplication that wraps at 64 bits, in the
// manner of FNV-1a. Because the result is carried along, summing a line and then its newline
// equals summing both joined, which lets the callers avoid building a new string.
std::uint64_t recordingSum(std::uint64_t sum, std::string_view bytes) {
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte above 127 would otherwise be sign-extended
        // and change the upper bits as well.
        sum ^= static_cast<unsigned char>(c);
        sum *= 0x100000001b3ULL;
    }
    return sum;
}

// The reader builds this same text and compares it whole, so any change to the format here makes
// earlier recordings unreadable.
std::string closingLine(std::size_t frames, long commands, std::uint64_t sum) {
    // Sixteen padded digits and the terminating zero. A sum of 255 becomes "00000000000000ff", so
    // the width never varies.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
    return Json{{"end", {{"frames", frames}, {"commands", commands}, {"sum", hex}}}}.dump();
}

// Tags the value with its type, so that an int 1 and a float 1.0 stay distinct in the file. Floats
// go out as bits to avoid any rounding through decimal text.
Json exactJson(const StoredValue& v) {
    if (const int* i = std::get_if<int>(&v)) return Json{{"int", *i}};
    if (const float* f = std::get_if<float>(&v)) return Json{{"float", bits(*f)}};
    return Json{{"text", std::get<std::string>(v)}};
}

// Keys whose value cannot be read are left out.
std::vector<std::pair<std::string, StoredValue>> storeContents(const ValueStore& store) {
    std::vector<std::pair<std::string, StoredValue>> out;
    for (const std::string& key : store.keys()) {
        if (auto v = readValue(store, key)) out.emplace_back(key, std::move(*v));
    }
    return out;
}

// Returns null with `error` set when the file cannot be opened. An existing file is emptied.
std::unique_ptr<PlayRecorder> PlayRecorder::create(const std::filesystem::path& file,
                                                   const PlayHeader& header, std::string& error) {
    std::unique_ptr<PlayRecorder> r(new PlayRecorder());
    // Binary mode keeps "\n" a single byte on every platform; the checksum counts it that way.
    r->out_.open(file, std::ios::binary | std::ios::trunc);
    if (!r->out_) {
        error = "cannot write the recording " + file.string();
        return nullptr;
    }
    Json store = Json::array();
    // Each entry becomes a two-element array, [key, value], the shape read() expects.
    for (const auto& [key, value] : header.store) store.push_back(Json{key, exactJson(value)});
    const Json head{
        {kMagic, PlayReplayer::kVersion},      {"seed", header.seed},   {"clock", header.clock.toString()},
        {"screen", screenJson(header.screen)}, {"video", header.video}, {"store", store}};
    r->line(Driver::answerText(head));
    // The header already holds this size, so frame() writes one only once it differs.
    r->screen_ = header.screen;
    return r;
}

// Call it while the frame's presses and releases are still pending in the pointer, since they are
// read from there.
void PlayRecorder::frame(float dt, const Pointer& pointer, glm::ivec2 screen) {
    // Positions as bits too: a replay must sample the very same floats.
    Json line{{"dt", bits(dt)},
              {"at", {bits(pointer.rawPosition().x), bits(pointer.rawPosition().y)}},
              {"down", pointer.rawDown()}};
    if (!pointer.pending().empty()) {
        Json events = Json::array();
        for (const Pointer::Transition& t : pointer.pending()) {
            events.push_back(Json{t.kind == Pointer::Transition::Kind::Press ? "press" : "release",
                                  bits(t.position.x), bits(t.position.y)});
        }
        line["events"] = events;
    }
    // Written only on a change. If frames 1 to 3 keep the header's size and frame 4 is 800 by 600,
    // only frame 4 carries "screen": [800,600].
    if (screen != screen_) {
        line["screen"] = screenJson(screen);
        screen_ = screen;
    }
    // The local JSON value hides the method of the same name, hence `this->`.
    this->line(line.dump());
    ++frames_;
}

// Must be written before the frame the command precedes: read() hands commands to the next frame
// line it meets.
void PlayRecorder::command(const Json& request, bool ok) {
    line(Driver::answerText(Json{{"command", request}, {"ok", ok}}));
    ++commands_;
}

// Goes around line() because the sum covers only what stands before the closing line. Nothing may
// be written afterwards, and a file that never got this line is refused as cut short.
void PlayRecorder::finish() {
    out_ << closingLine(static_cast<std::size_t>(frames_), commands_, sum_) << "\n" << std::flush;
}

// Flushes each time, so a play that ends abruptly still leaves its earlier lines in the file.
void PlayRecorder::line(const std::string& text) {
    out_ << text << "\n" << std::flush;
    sum_ = recordingSum(recordingSum(sum_, text), "\n");
}

std::unique_ptr<PlayReplayer> PlayReplayer::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the recording " + file.string();
        return nullptr;
    }
    return read(in, file.string(), error);
}

// Checks everything before returning, so a replay never starts on a file that turns out bad
// halfway. On a fault it returns null and `error` names the label, the line and the reason.
std::unique_ptr<PlayReplayer> PlayReplayer::read(std::istream& in, const std::string& label,
                                                 std::string& error) {
    std::unique_ptr<PlayReplayer> r(new PlayReplayer());
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string line;
    int number = 0;
    bool ended = false;
    long commands = 0;
    std::uint64_t sum = kRecordingSumStart;  // of the lines read so far
    std::vector<RecordedCommand> pending;    // commands waiting for the frame they came before
    auto fault = [&](const std::string& what) {
        error = label + ": line " + std::to_string(number) + ": " + what;
        return nullptr;
    };
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t newline = bytes.find('\n', at);
        // False only for a last line without its newline.
        const bool whole = newline != std::string::npos;
        line = bytes.substr(at, whole ? newline - at : std::string::npos);
        at = whole ? newline + 1 : bytes.size();
        ++number;
        // The newline that ends the closing line starts no new line, but one more empty line after
        // it is already refused.
        if (ended) return fault("a line after the closing line");
        // A command line holds a driver request, at most as deep as the driver takes one.
        if (jsonNesting(line, Driver::kMaxNesting + 2) > Driver::kMaxNesting + 2)
            return fault("nested too deep");
        // With exceptions off, bad JSON gives a discarded value, which is not an object and fails
        // the next test.
        const Json j = Json::parse(line, nullptr, false);
        if (!j.is_object()) return fault("not a JSON object (the file is damaged or cut)");
        if (number == 1) {
            if (!j.contains(kMagic)) return fault("not a railblade recording");
            if (!j[kMagic].is_number_integer() || j[kMagic] != kVersion)
                return fault("a recording of version " + j[kMagic].dump() + "; this program plays version " +
                             std::to_string(kVersion));
            // `j` is const, and indexing a const object by an absent key is undefined, so
            // contains() comes first here and in the checks below.
            if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fault("\"seed\" missing");
            r->header_.seed = j["seed"].get<std::uint64_t>();
            const auto clock = j.contains("clock") && j["clock"].is_string()
                                   ? DateTime::parse(j["clock"].get<std::string>())
                                   : std::nullopt;
            if (!clock) return fault("\"clock\" missing");
            r->header_.clock = *clock;
            const auto screen = j.contains("screen") ? screenOf(j["screen"]) : std::nullopt;
            if (!screen) return fault("\"screen\" must be [width, height], each from 1 to 8192");
            r->header_.screen = *screen;
            if (!j.contains("video") || !j["video"].is_string()) return fault("\"video\" missing");
            r->header_.video = j["video"].get<std::string>();
            if (!j.contains("store") || !j["store"].is_array()) return fault("\"store\" missing");
            for (const Json& e : j["store"]) {
                const auto value =
                    e.is_array() && e.size() == 2 && e[0].is_string() ? valueOf(e[1]) : std::nullopt;
                if (!value) return fault("a saved value that cannot be read");
                r->header_.store.emplace_back(e[0].get<std::string>(), *value);
            }
            sum = recordingSum(recordingSum(sum, line), "\n");
            continue;
        }
        // Handled before the sum is extended, as the closing line is not part of its own checksum.
        if (j.contains("end")) {
            const Json& e = j["end"];
            if (!e.is_object() || e.value("frames", Json()) != r->frames_.size() ||
                e.value("commands", Json()) != commands)
                return fault("the closing line does not match the frames and commands before it");
            // Checked last, once every line has been read: the bytes are the ones the play wrote.
            if (line != closingLine(r->frames_.size(), commands, sum))
                return fault("the checksum does not match the lines before it: the file was changed");
            // The text matched in full, so only the final newline is gone; a file short by that
            // single byte is still refused.
            if (!whole) return fault("the closing line is cut short");
            ended = true;
            continue;
        }
        sum = recordingSum(recordingSum(sum, line), "\n");
        if (j.contains("command")) {
            if (!j["command"].is_object() || !j.contains("ok") || !j["ok"].is_boolean() || j.size() != 2)
                return fault("a command line holds a driver request and whether it succeeded");
            // Keeps the line number with the command, and holds it until a frame line arrives.
            pending.push_back({j["command"], j["ok"].get<bool>(), number});
            ++commands;
            continue;
        }
        PlayFrame f;
        const auto dt = j.contains("dt") ? floatOf(j["dt"]) : std::nullopt;
        if (dt && !(*dt >= 0.0f && *dt <= kMaxStepDt))
            return fault("a frame's \"dt\" must be from 0 to " +
                         std::to_string(static_cast<int>(kMaxStepDt)) + " seconds, as the driver steps them");
        if (!dt || !j.contains("at") || !j["at"].is_array() || j["at"].size() != 2 || !j.contains("down") ||
            !j["down"].is_boolean())
            return fault("a frame needs \"dt\", \"at\" and \"down\"");
        const auto x = floatOf(j["at"][0]);
        const auto y = floatOf(j["at"][1]);
        if (!x || !y) return fault("a pointer position must be two finite floats");
        f.dt = *dt;
        f.at = {*x, *y};
        f.down = j["down"].get<bool>();
        if (j.contains("events")) {
            if (!j["events"].is_array()) return fault("\"events\" must be a list");
            for (const Json& e : j["events"]) {
                // Settles the shape first, so the coordinates are indexed only in a list of three.
                const bool kind = e.is_array() && e.size() == 3 && (e[0] == "press" || e[0] == "release");
                const auto ex = kind ? floatOf(e[1]) : std::nullopt;
                const auto ey = kind ? floatOf(e[2]) : std::nullopt;
                if (!ex || !ey) return fault("a pointer event needs [\"press\" or \"release\", x, y]");
                Pointer::Transition t;
                t.kind =
                    e[0] == "press" ? Pointer::Transition::Kind::Press : Pointer::Transition::Kind::Release;
                t.position = {*ex, *ey};
                f.transitions.push_back(t);
            }
        }
        if (j.contains("screen")) {
            f.screen = screenOf(j["screen"]);
            if (!f.screen) return fault("\"screen\" must be [width, height], each from 1 to 8192");
        }
        // Moves the waiting commands into this frame and leaves the list empty for the next. With
        // the lines command, command, frame, frame, the first frame gets both and the second none.
        f.commandsBefore = std::exchange(pending, {});
        r->frames_.push_back(std::move(f));
    }
    if (number == 0) return fault("empty");
    if (!ended)
        return fault("the recording is cut short: its closing line is missing (was the play killed?)");
    // Commands after the last frame have no frame to belong to, so they are kept apart.
    r->trailing_ = std::move(pending);
    return r;
}

// Counts the trailing commands too, as a recording may hold commands and no frames.
bool PlayReplayer::hasCommands() const {
    if (!trailing_.empty()) return true;
    for (const PlayFrame& f : frames_) {
        if (!f.commandsBefore.empty()) return true;
    }
    return false;
}

// Hands out a copy and moves on; after the last frame each further call gives nullopt.
std::optional<PlayFrame> PlayReplayer::next() {
    if (next_ >= frames_.size()) return std::nullopt;
    return frames_[next_++];
}

void PlayReplayer::apply(const PlayFrame& frame, Pointer& pointer) {
    // A press while up and a release while down are transitions; the last event puts the pointer where
    // it ended (an event in the state it is already in only moves it).
    for (const Pointer::Transition& t : frame.transitions)
        pointer.pointerEvent(t.position.x, t.position.y, t.kind == Pointer::Transition::Kind::Press);
    // Runs for a frame without transitions as well, which is how a drag moves between its press
    // and its release.
    pointer.pointerEvent(frame.at.x, frame.at.y, frame.down);
}

}  // namespace rb
