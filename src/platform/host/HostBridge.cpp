/*
 * Forwards game calls to the installed activity, turning a C++ exception from it into a
 * BridgeError result, and once a frame passes queued host messages to the scene.
 */
#include "platform/host/HostBridge.h"

#include <exception>

#include "platform/host/MessageDelivery.h"
#include "platform/scene/Engine.h"

namespace rb {

HostBridge::HostBridge() : queue_(std::make_shared<HostMessageQueue>()) {}

HostBridge::~HostBridge() = default;

void HostBridge::setActivity(std::unique_ptr<HostActivity> activity) {
    activity_ = std::move(activity);
}

HostCallResult HostBridge::call(std::string_view method, std::span<const std::string> args) {
    if (!activity_) return HostCallResult::failure(HostCallStatus::NoActivity, "no host activity");
    try {
        return activity_->call(method, args);
    } catch (const std::exception& e) {
        return HostCallResult::failure(HostCallStatus::BridgeError, e.what());
    } catch (...) {
        return HostCallResult::failure(HostCallStatus::BridgeError, "unknown failure");
    }
}

void HostBridge::deliverMessages(Engine& engine) {
    if (activity_) activity_->tick(engine.time().unscaledDelta);
    // takeAll() empties the queue before the first handler runs, so a message posted by a handler
    // waits for the next delivery instead of extending this loop.
    for (const HostMessage& m : queue_->takeAll()) deliverHostMessage(engine, m);
}

}  // namespace rb
