#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rb {

class GameObject;
class Session;

// The automation driver: one JSON command per line in, one JSON answer per line out.
// Commands are a stable contract (docs/driver.md); new commands are added, existing ones never change.
// The core commands come in groups, each in its own file (SceneCommands, StoreCommands, TraceCommands,
// TypeCommands); the front end adds the others (UI, host, screenshot).
//
// A line goes through two steps: read() parses it, looks the command up and checks its arguments (types
// and ranges) without touching the game; only a request that passed runs. The commands that change the
// game (Recording::Kept) are written into the session's recording once they have run, with how they
// ended, so that a replay runs them again between the same two frames and fails where one ends otherwise.
class Driver {
  public:
    using Json = nlohmann::json;
    // Returns the answer; throw nothing. An answer without "ok" gets {"ok": true} added.
    using Command = std::function<Json(const Json& request)>;
    // The error text for arguments the command cannot take; nullopt when it may run.
    using Check = std::function<std::optional<std::string>(const Json& request)>;
    // Whether a replay needs the command: Kept for what changes the game between frames (a click, a host
    // message, a load, a saved value); NotNeeded for what only reads, or what the recording holds anyway
    // (frames and their times, the pointer as each frame samples it).
    enum class Recording { Kept, NotNeeded };

    explicit Driver(Session& session);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // A line read and checked: the request when its command may run, else the error answer.
    struct Read {
        Json request;
        std::optional<Json> refusal;
    };
    Read read(const std::string& line) const;
    // Handles one line; returns the answer line (without newline).
    std::string handle(const std::string& line);
    bool quitRequested() const { return quit_; }
    // Whether a command failed because a scene could not be loaded (the run then exits nonzero).
    bool sceneLoadFailed() const { return sceneLoadFailed_; }
    // The fields a request may hold besides "cmd"; a request with any other field is refused.
    using Fields = std::vector<std::string>;
    // A command that takes no field.
    void add(const std::string& name, Command command) {
        add(name, Recording::NotNeeded, {}, {}, std::move(command));
    }
    void add(const std::string& name, Recording recording, Fields fields, Check check, Command command);
    // Runs before every frame the driver steps (the autoplay bot hooks in here).
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    // One frame as the driver steps it: the before-frame hook, then the frame.
    void runFrame(std::optional<float> dt);
    // Adds fields to the answer of "find" (UI facilities add "text" and "fill").
    using Inspector = std::function<void(GameObject&, Json&)>;
    void addInspector(Inspector inspector) { inspectors_.push_back(std::move(inspector)); }
    void inspect(GameObject& object, Json& answer) const;

    // The answer line for `answer` (valid JSON whatever bytes it quotes).
    static std::string answerText(const Json& answer);
    static Json error(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }
    // Reads the string field `name` of a request; the error text when it is missing or not a string.
    static std::optional<std::string> stringField(const Json& request, const char* name, std::string& out);
    // An integer from lo to hi, compared as the widest types (a huge value must not wrap into the range);
    // the error text, naming `what`, otherwise.
    static std::optional<std::string> integerIn(const Json& value, const char* what, long long lo,
                                                long long hi, long long& out);
    // A number from lo to hi (never NaN nor infinite); the error text, naming `what` and `unit`, otherwise.
    static std::optional<std::string> numberIn(const Json& value, const char* what, double lo, double hi,
                                               const char* unit, double& out);

    // Commands nested deeper than this are refused before they are parsed (JSON arrays and objects).
    static constexpr std::size_t kMaxNesting = 64;

  private:
    struct Entry {
        Recording recording = Recording::NotNeeded;
        Fields fields;
        Check check;
        Command run;
    };
    Json run(const Entry& entry, const Json& request);
    // A command from the recording being played back, between the frames where it first ran: its answer
    // (an error one when the recording holds a command it cannot run).
    Json replay(const Json& request);

    Session& session_;
    std::map<std::string, Entry> commands_;
    std::function<void()> beforeFrame_;
    std::vector<Inspector> inspectors_;
    bool quit_ = false;
    bool sceneLoadFailed_ = false;
};

}  // namespace rb
