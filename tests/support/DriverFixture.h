#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/Driver.h"
#include "app/GameCommands.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/UiCommands.h"
#include "platform/log/Log.h"
#include "platform/store/TempDir.h"

namespace rb::test {

// The driver's command sets a test adds: the UI's only, or the game's (UI and host).
enum class DriverCommands { Ui, Game };

// A started headless session with the automation driver, over a store of its own in a fresh folder that
// goes with the fixture (the driver first, then the session, then the folder). A fixture whose own members
// the game's callbacks reach stops the driver in its destructor.
class DriverFixture : public ::testing::Test {
  protected:
    ~DriverFixture() override { stopDriver(); }

    // Starts the session from `o` (headless and driver set here; its store, unless it names one, is
    // `storeName` in the fixture's folder) and adds the commands.
    void startDriver(Options o, DriverCommands commands, const char* storeName = "store.db") {
        o.headless = o.driver = true;
        if (o.store.empty()) o.store = folder / storeName;
        session = std::make_unique<Session>(o);
        session->engine().log().setEcho(Log::Echo::Silent);
        EXPECT_EQ(session->start(), std::nullopt);
        driver = std::make_unique<Driver>(*session);
        switch (commands) {
            case DriverCommands::Ui:
                addUiCommands(*driver, *session);
                break;
            case DriverCommands::Game:
                addGameCommands(*driver, *session);
                break;
        }
    }

    void stopDriver() {
        driver.reset();
        session.reset();
    }

    TempDir folder;
    std::unique_ptr<Session> session;
    std::unique_ptr<Driver> driver;
};

}  // namespace rb::test
