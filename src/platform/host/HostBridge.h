#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/HostActivity.h"
#include "platform/host/HostMessageQueue.h"

namespace rb {

class Engine;

// The engine's side of the host activity: calls go to the installed backend (none installed: every call
// reports NoActivity), and messages from the host wait in a queue until the start of the next frame, when
// they go to the behaviours of the first active scene object of the named object that handle the method
// (registered with TypeBuilder::hostMethod).
class HostBridge {
  public:
    HostBridge();
    ~HostBridge();
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    void setActivity(std::unique_ptr<HostActivity> activity);
    HostActivity* activity() const { return activity_.get(); }
    template <class T>
    T* activityAs() const {
        return dynamic_cast<T*>(activity_.get());
    }

    // Main thread only. Whatever goes wrong comes back as the result.
    HostCallResult call(std::string_view method, std::span<const std::string> args = {});
    HostCallResult call(std::string_view method, std::initializer_list<std::string> args) {
        return call(method, std::span<const std::string>(args.begin(), args.size()));
    }

    // Any thread.
    void post(HostMessage message) { queue_->post(std::move(message)); }
    // For backends whose messages arrive on threads that may outlive the engine.
    const std::shared_ptr<HostMessageQueue>& queue() const { return queue_; }

    bool coversGame() const { return activity_ && activity_->coversGame(); }

    // The frame's host phase: lets the backend advance, then delivers what was posted before it began.
    void deliverMessages(Engine& engine);

  private:
    std::unique_ptr<HostActivity> activity_;
    std::shared_ptr<HostMessageQueue> queue_;
};

}  // namespace rb
