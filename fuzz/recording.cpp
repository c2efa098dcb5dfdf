// One recording (--replay's file) through its reader: whatever the bytes, a replayer or one error naming
// the line, never a crash. Nothing is played and no file is opened.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/PlayRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    auto replayer = rb::PlayReplayer::read(in, "fuzz.rec", error);
    if (!replayer && error.rfind("fuzz.rec: line ", 0) != 0) __builtin_trap();
    if (replayer) {
        while (auto frame = replayer->next()) {
            if (!(frame->dt >= 0.0f)) __builtin_trap();
        }
    }
    return 0;
}
