#pragma once

namespace rb {

class Driver;
class Session;

// The driver's commands for what happened since they were last asked: "log" (the log's new lines) and
// "events" (every game event raised, with its payload). Event capture is on from here on.
void addTraceCommands(Driver& driver, Session& session);

}  // namespace rb
