// A few automation driver lines (split at newlines) through the driver of a running game: frames, scene
// loads, clicks and host messages run for real (the line reading alone is fuzzed fast by driver_line). The
// store is a file in a fresh folder under /tmp (removed at the end); no command that writes a file the line
// names is registered (the screenshot command is not), so no fuzzed path reaches the file system. Steps of
// more than 3 frames are passed over: the driver allows up to 100,000, which would only slow the fuzzing
// down.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/GameCommands.h"
#include "app/Session.h"

namespace {

struct Game {
    Game() {
        rb::Options o;
        o.headless = o.driver = true;
        o.seed = 1;
        char folder[] = "/tmp/railblade-fuzz-driver-XXXXXX";
        if (mkdtemp(folder) == nullptr) __builtin_trap();
        folder_ = folder;
        o.store = folder_ / "store.db";
        session = std::make_unique<rb::Session>(o);
        session->engine().log().setEcho(rb::Log::Echo::Silent);
        if (session->start()) __builtin_trap();
        driver = std::make_unique<rb::Driver>(*session);
        rb::addGameCommands(*driver, *session);
    }
    ~Game() {
        driver.reset();
        session.reset();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::unique_ptr<rb::Session> session;
    std::unique_ptr<rb::Driver> driver;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string line(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
        if (request.is_object() && request.contains("frames") && request["frames"].is_number() &&
            !(request["frames"].get<double>() <= 3.0)) {
            continue;
        }
        const std::string answer = game.driver->handle(line);
        // Every answer is one line of valid JSON with "ok".
        if (answer.find('\n') != std::string::npos || !nlohmann::json::accept(answer)) __builtin_trap();
        if (!nlohmann::json::parse(answer).contains("ok")) __builtin_trap();
    }
    return 0;
}
