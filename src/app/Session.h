#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/PlayRecording.h"
#include "app/RunFiles.h"
#include "platform/events/RaisedEvent.h"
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
    // The files this run reads and writes: what a later output (a driver screenshot) is checked against.
    const RunFiles& files() const { return files_; }
    // Loads the start scene; the error text when it cannot be loaded, or when the store file named on the
    // command line was refused (the game then must not start).
    std::optional<std::string> start();
    // Why the store file named on the command line was refused, if it was.
    std::optional<std::string> storeFault() const;
    // Runs one frame of 1/fps real seconds (or `dt`). When replaying, the recording's next frame instead,
    // with its time and its pointer; nothing once the recording is over (see replayOver).
    void frame(std::optional<float> dt = std::nullopt);
    bool replaying() const { return replayer_ != nullptr; }
    // A driver request that changes the game, written into the recording (if one is made) once it has
    // run, with how it ended.
    void recordCommand(const nlohmann::json& request, bool ok);
    // Who runs the driver requests of the recording being played back (the driver, while it lives): it
    // returns the answer.
    using CommandPlayer = std::function<nlohmann::json(const nlohmann::json&)>;
    void setCommandPlayer(CommandPlayer player) { player_ = std::move(player); }
    // A live driver hands out the game events itself ("events"): they are kept for it from now on.
    void keepEventsForDriver();
    // The game events raised since the last call (also written to the trace, if there is one).
    std::vector<Engine::RaisedEvent> takeEvents();
    // Over at its end, or at a recorded command that did not end as it did in the play (see replayFault).
    bool replayOver() const { return replayOver_; }
    // Why the replay stopped before its end, naming the recording's line; the run must then fail.
    std::optional<std::string> replayFault() const;
    std::size_t replayFrames() const;
    // The screen size the recording being played back was made at.
    std::optional<glm::ivec2> replayScreen() const;

  private:
    // Moves the events raised so far to the trace and to what the driver is handed.
    void flushEvents();
    // False, with replayFault set, at the first command that does not end as it did in the play.
    bool playCommands(const std::vector<RecordedCommand>& commands);
    // No phone here: a simulated activity stands in (see Options::Host).
    void installSimHost();

    Options options_;
    RunFiles files_;
    std::shared_ptr<void> javaVm_;  // the desktop's Java VM for --host jni: outlives the engine's host
    std::unique_ptr<Engine> engine_;
    std::string storeRefusal_;
    std::string setupFault_;  // a recording, replay or trace that cannot be used
    std::unique_ptr<PlayRecorder> recorder_;
    std::unique_ptr<PlayReplayer> replayer_;
    bool replayOver_ = false;
    std::string replayFault_;
    CommandPlayer player_;
    std::ofstream trace_;
    bool keepEvents_ = false;
    std::vector<Engine::RaisedEvent> kept_;
};

}  // namespace rb
