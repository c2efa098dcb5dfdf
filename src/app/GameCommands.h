#pragma once

namespace rb {

class Driver;
class Session;

// Every driver command a game session has, but the screenshot: the core commands (the driver's own), the
// UI's and the host's. What a driver session, a replay of one and the driver fuzzer all run.
void addGameCommands(Driver& driver, Session& session);

}  // namespace rb
