/*
 * Guards one vector with a mutex; takeAll() swaps in an empty one, so messages are handled
 * unlocked.
 */
#include "platform/host/HostMessageQueue.h"

#include <utility>

namespace rb {

void HostMessageQueue::post(HostMessage message) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(message));
}

std::vector<HostMessage> HostMessageQueue::takeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, {});
}

}  // namespace rb
