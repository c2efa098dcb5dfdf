#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>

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
    bool replayOver() const { return replayOver_; }
    std::size_t replayFrames() const;

  private:
    Options options_;
    std::unique_ptr<Engine> engine_;
    std::string storeRefusal_;
    std::string setupFault_;  // a recording, replay or trace that cannot be used
    std::unique_ptr<PlayRecorder> recorder_;
    std::unique_ptr<PlayReplayer> replayer_;
    bool replayOver_ = false;
    std::ofstream trace_;
};

}  // namespace rb
