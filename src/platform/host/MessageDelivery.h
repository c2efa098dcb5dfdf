#pragma once

#include "platform/host/HostMessageQueue.h"

namespace rb {

class Engine;

// Calls `message.method` with `message.value` on the enabled behaviours of the first object named
// `message.object` (scene order, active in the hierarchy) that has one handling it. Returns false, with a
// log line, when no object takes it.
bool deliverHostMessage(Engine& engine, const HostMessage& message);

}  // namespace rb
