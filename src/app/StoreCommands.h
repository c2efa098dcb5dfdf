#pragma once

namespace rb {

class Driver;
class Session;

// The driver's commands for the saved value store: store.get, store.set, store.delete, store.dump.
void addStoreCommands(Driver& driver, Session& session);

}  // namespace rb
