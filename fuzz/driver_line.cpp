// One automation driver line through the driver's reading step (JSON, nesting, command lookup, the
// argument checks of every command), as the real driver reads each line, without running frames. A line
// that passes is run only when its command is quick and leaves nothing queued (reads, the screen size,
// the host policy): what runs after the checks must take every request the checks let through.
// The store is a file in a fresh folder under /tmp (removed at the end); no command that writes a file the
// line names is registered (the screenshot command is not), so no fuzzed path reaches the file system.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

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
        char folder[] = "/tmp/railblade-fuzz-line-XXXXXX";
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

// Every answer is one line of valid JSON with "ok".
void checkAnswer(const std::string& answer) {
    if (answer.find('\n') != std::string::npos || !nlohmann::json::accept(answer)) __builtin_trap();
    if (!nlohmann::json::parse(answer).contains("ok")) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    // Not run here: frames and scene loads (slow, and driver_session's), store writes (a file sync each),
    // and what queues up without frames to take it (pointer events, host messages).
    static const std::set<std::string> quick = {"scene",      "timescale",   "find",   "store.get",
                                                "store.dump", "log",         "events", "static",
                                                "host.calls", "host.policy", "screen"};
    const std::string line(reinterpret_cast<const char*>(data), size);
    const rb::Driver::Read read = game.driver->read(line);
    if (read.refusal) {
        if (read.refusal->value("ok", true) || !read.refusal->contains("error")) __builtin_trap();
        checkAnswer(rb::Driver::answerText(*read.refusal));
        return 0;
    }
    if (quick.count(read.request["cmd"].get<std::string>())) checkAnswer(game.driver->handle(line));
    return 0;
}
