#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rb {

// How a call to the host activity ended. Every failure is a value: nothing throws across the bridge.
enum class HostCallStatus {
    Ok,
    NoActivity,    // no host activity is reachable
    NoSuchMethod,  // the activity has no method of that name taking these arguments
    HostThrew,     // the host method raised an error
    BridgeError,   // the bridge itself failed (class missing, thread not attached, ...)
};
std::string_view enumName(HostCallStatus status);

struct HostCallResult {
    HostCallStatus status = HostCallStatus::Ok;
    std::string detail;  // what went wrong, for logs and the driver; empty when Ok

    bool ok() const { return status == HostCallStatus::Ok; }
    static HostCallResult failure(HostCallStatus status, std::string detail) {
        return {status, std::move(detail)};
    }
};

// The Android host activity as the game sees it: methods called by name with no arguments or with string
// arguments, returning nothing the game reads. One backend per platform (JNI on the phone, a simulated
// activity on desktop and headless, a recording one in tests). Calls come from the main thread only.
class HostActivity {
  public:
    virtual ~HostActivity() = default;
    virtual HostCallResult call(std::string_view method, std::span<const std::string> args) = 0;
    // Called once per frame on the main thread, before the frame's host messages are delivered.
    virtual void tick(float /*unscaledDelta*/) {}
    // Whether the activity has a view of its own over the game (an ad, a page). The engine then holds
    // game time and keeps the pointer from the game, as a phone pauses an app it covers. The phone's
    // activity pauses the game itself and answers false.
    virtual bool coversGame() const { return false; }
};

}  // namespace rb
