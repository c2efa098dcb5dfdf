/*
 * Adds the UI's commands, then the host's, to a driver that already exists.
 */
#include "app/GameCommands.h"

#include "app/Driver.h"
#include "app/HostCommands.h"
#include "app/UiCommands.h"

namespace rb {

void addGameCommands(Driver& driver, Session& session) {
    addUiCommands(driver, session);
    addHostCommands(driver, session);
}

}  // namespace rb
