#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "platform/scene/Engine.h"

namespace rb {

// One run of the game: the engine made from the command line, started in the start scene.
class Session {
  public:
    explicit Session(const Options& options);

    Engine& engine() { return *engine_; }
    const Options& options() const { return options_; }
    // Loads the start scene; the error text when it cannot be loaded, or when the store file named on the
    // command line was refused (the game then must not start).
    std::optional<std::string> start();
    // Why the store file named on the command line was refused, if it was.
    std::optional<std::string> storeFault() const;
    // Runs one frame of 1/fps real seconds (or `dt`).
    void frame(std::optional<float> dt = std::nullopt);

  private:
    Options options_;
    std::unique_ptr<Engine> engine_;
    std::string storeRefusal_;
};

}  // namespace rb
