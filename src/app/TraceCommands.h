#pragma once

namespace rb {

class Driver;
class Session;

// The driver's commands for what happened since they were last asked: "log" (the log's new lines),
// "events" (every game event raised, with its payload), "sounds" (the clips started) and "haptics" (the
// vibrations asked for). Event capture is on from here on.
void addTraceCommands(Driver& driver, Session& session);

}  // namespace rb
