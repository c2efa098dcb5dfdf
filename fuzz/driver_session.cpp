// A few automation driver lines (split at newlines) through the driver of a running game: frames, scene
// loads, clicks and host messages run for real (the line reading alone is fuzzed fast by driver_line).
// Steps of more than 3 frames are passed over: the driver allows up to 100,000, which would only slow the
// fuzzing down.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "DriverGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rb::fuzz::DriverGame game;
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
        rb::fuzz::checkAnswer(answer);
    }
    return 0;
}
