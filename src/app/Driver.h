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
class Driver {
  public:
    using Json = nlohmann::json;
    // Returns the answer; throw nothing. An answer without "ok" gets {"ok": true} added.
    using Command = std::function<Json(const Json& request)>;

    explicit Driver(Session& session);
    ~Driver();

    // Handles one line; returns the answer line (without newline).
    std::string handle(const std::string& line);
    bool quitRequested() const { return quit_; }
    void add(const std::string& name, Command command);
    // Runs before every frame the driver steps (the autoplay bot hooks in here).
    void setBeforeFrame(std::function<void()> hook) { beforeFrame_ = std::move(hook); }
    // One frame as the driver steps it: the before-frame hook, then the frame.
    void runFrame(std::optional<float> dt);
    // Adds fields to the answer of "find" (UI facilities add "text" and "fill").
    using Inspector = std::function<void(GameObject&, Json&)>;
    void addInspector(Inspector inspector) { inspectors_.push_back(std::move(inspector)); }
    void inspect(GameObject& object, Json& answer) const;

    static Json error(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }
    // Reads the string field `name` of a request; the error text when it is missing or not a string.
    static std::optional<std::string> stringField(const Json& request, const char* name, std::string& out);
    // An integer from lo to hi, compared as the widest types (a huge value must not wrap into the range);
    // the error text, naming `what`, otherwise.
    static std::optional<std::string> integerIn(const Json& value, const char* what, long long lo,
                                                long long hi, long long& out);

    // Commands nested deeper than this are refused before they are parsed (JSON arrays and objects).
    static constexpr std::size_t kMaxNesting = 64;

  private:
    Session& session_;
    std::map<std::string, Command> commands_;
    std::function<void()> beforeFrame_;
    std::vector<Inspector> inspectors_;
    bool quit_ = false;
};

}  // namespace rb
