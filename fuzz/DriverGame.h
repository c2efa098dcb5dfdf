#pragma once
// The game the driver harnesses send their lines to: a driver session with every command but the
// screenshot (none writes a file a line names, so no fuzzed path reaches the file system). Its store is a
// file in a fresh folder under /tmp, removed when the harness ends.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/GameCommands.h"
#include "app/Session.h"

namespace rb::fuzz {

struct DriverGame {
    DriverGame() {
        Options o;
        o.headless = o.driver = true;
        o.seed = 1;
        // The harness is not beside an assets/ folder as the game is: the sources' one, by name.
        o.assets = RAILBLADE_ASSET_DIR;
        char folder[] = "/tmp/railblade-fuzz-driver-XXXXXX";
        if (mkdtemp(folder) == nullptr) __builtin_trap();
        folder_ = folder;
        o.store = folder_ / "store.db";
        session = std::make_unique<Session>(o);
        session->engine().log().setEcho(Log::Echo::Silent);
        if (session->start()) __builtin_trap();
        driver = std::make_unique<Driver>(*session);
        addGameCommands(*driver, *session);
    }
    ~DriverGame() {
        driver.reset();
        session.reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::unique_ptr<Session> session;
    std::unique_ptr<Driver> driver;
};

// Every answer is one line of valid JSON with "ok".
inline void checkAnswer(const std::string& answer) {
    if (answer.find('\n') != std::string::npos || !nlohmann::json::accept(answer)) __builtin_trap();
    if (!nlohmann::json::parse(answer).contains("ok")) __builtin_trap();
}

}  // namespace rb::fuzz
