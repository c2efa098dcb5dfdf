#pragma once

#include <gtest/gtest.h>

#include "host/HostTypes.h"
#include "platform/host/HostBridge.h"
#include "platform/host/RecordingHost.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace rb::test {

// A fresh engine over the host types and the UI, with a recording host activity installed.
class HostFixture : public ::testing::Test {
  protected:
    HostFixture() {
        registerUiTypes(types);
        registerHostTypes(types);
        engine = makeEngine(types, fixtureDir() / "host");
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        engine->host().setActivity(std::move(recording));
        EXPECT_EQ(engine->loadSceneNow("One"), std::nullopt);
        engine->log().takeNew();
    }

    // Sends a message as the host would, and runs the frame that delivers it.
    void hostSends(const std::string& object, const std::string& method, const std::string& value = "") {
        engine->host().post({object, method, value});
        engine->step(1.0f / 60.0f);
    }
    std::vector<std::string> newLog() { return engine->log().takeNew(); }
    int objectsNamed(const std::string& name) const {
        int n = 0;
        for (const auto& r : engine->roots()) n += r->name() == name ? 1 : 0;
        return n;
    }

    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    RecordingHost* host = nullptr;
};

}  // namespace rb::test
