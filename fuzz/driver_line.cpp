// One automation driver line through the driver's reading step (JSON, nesting, command lookup, the
// argument checks of every command), as the real driver reads each line, without running frames. A line
// that passes is run only when its command is quick and leaves nothing queued (reads, the screen size,
// the host policy): what runs after the checks must take every request the checks let through.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "DriverGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rb::fuzz::DriverGame game;
    // Not run here: frames and scene loads (slow, and driver_session's), store writes (a file sync each),
    // and what queues up without frames to take it (pointer events, host messages).
    static const std::set<std::string> quick = {"scene",      "timescale",   "find",   "store.get",
                                                "store.dump", "log",         "events", "static",
                                                "host.calls", "host.policy", "screen"};
    const std::string line(reinterpret_cast<const char*>(data), size);
    const rb::Driver::Read read = game.driver->read(line);
    if (read.refusal) {
        if (read.refusal->value("ok", true) || !read.refusal->contains("error")) __builtin_trap();
        rb::fuzz::checkAnswer(rb::Driver::answerText(*read.refusal));
        return 0;
    }
    if (quick.count(read.request["cmd"].get<std::string>())) rb::fuzz::checkAnswer(game.driver->handle(line));
    return 0;
}
