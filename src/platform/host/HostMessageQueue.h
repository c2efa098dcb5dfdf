#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace rb {

// "Send method `method` with `value` to the scene object named `object`", as the host activity says it.
struct HostMessage {
    std::string object;
    std::string method;
    std::string value;
};

// Messages from the host, posted from any thread and taken by the main thread, in arrival order.
class HostMessageQueue {
  public:
    void post(HostMessage message);
    // Everything posted so far; later posts wait for the next take.
    std::vector<HostMessage> takeAll();

  private:
    std::mutex mutex_;
    std::vector<HostMessage> pending_;
};

}  // namespace rb
