#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/PlayRecording.h"
#include "platform/scene/Engine.h"

namespace rb {

// One run of the game: the engine made from the command line, started in the start scene.
class Session {
  public:
    explicit Session(const Options& options);
    // Ends a trace with the saved values as they are.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Engine& engine() { return *engine_; }
    const Options& options() const { return options_; }
    // Loads the start scene; the error text when it cannot be loaded, or when the store file named on the
    // command line was refused (the game then must not start).
    std::optional<std::string> start();
    // Why the store file named on the command line was refused, if it was.
    std::optional<std::string> storeFault() const;
    // Runs one frame of 1/fps real seconds (or `dt`). When replaying, the recording's next frame instead,
    // with its time and its pointer; nothing once the recording is over (see replayOver).
    void frame(std::optional<float> dt = std::nullopt);
    bool replaying() const { return replayer_ != nullptr; }
    // A driver request that changes the game, written into the recording (if one is made) before it runs.
    void recordCommand(const nlohmann::json& request);
    // Who runs the driver requests of the recording being played back (the driver, while it lives).
    void setCommandPlayer(std::function<void(const nlohmann::json&)> player) { player_ = std::move(player); }
    // A live driver hands out the game events itself ("events"): they are kept for it from now on.
    void keepEventsForDriver();
    // The game events raised since the last call (also written to the trace, if there is one).
    std::vector<Engine::RaisedEvent> takeEvents();
    bool replayOver() const { return replayOver_; }
    std::size_t replayFrames() const;
    // The screen size the recording being played back was made at.
    std::optional<glm::ivec2> replayScreen() const;

  private:
    // Moves the events raised so far to the trace and to what the driver is handed.
    void flushEvents();
    void playCommands(const std::vector<nlohmann::json>& requests);

    Options options_;
    std::unique_ptr<Engine> engine_;
    std::string storeRefusal_;
    std::string setupFault_;  // a recording, replay or trace that cannot be used
    std::unique_ptr<PlayRecorder> recorder_;
    std::unique_ptr<PlayReplayer> replayer_;
    bool replayOver_ = false;
    std::function<void(const nlohmann::json&)> player_;
    std::ofstream trace_;
    bool keepEvents_ = false;
    std::vector<Engine::RaisedEvent> kept_;
};

}  // namespace rb
