#pragma once

namespace rb {

class Driver;
class Session;

// The driver's commands for the registered class-wide members of the game's types: "static" reads one,
// "call" runs a registered operation of a registered singleton.
void addTypeCommands(Driver& driver, Session& session);

}  // namespace rb
