/*
 * Runs argument lists through parseOptions and checks its two outcomes: the options it read, or no
 * value and an error text left in the caller's string. Accepted lists are checked field by field,
 * and refused ones go through one table of cases.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace rb {
namespace {

TEST(Options, ReadsEveryOption) {
    std::string error;
    const auto o = parseOptions(
        {"--driver", "--autoplay", "--store", "/tmp/x.db", "--seed", "9", "--clock", "2026-12-23 10:11:12",
         "--frames", "30", "--fps", "30", "--frame-times", "600", "--assets", "/a", "--host", "jni"},
        error);
    // The checks below read through o, so a failed parse must stop the test here.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);  // the driver implies headless
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->store, "/tmp/x.db");
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->clock->toString(), "2026-12-23 10:11:12");
    EXPECT_EQ(o->frames, 30);
    EXPECT_EQ(o->fps, 30);
    EXPECT_EQ(o->frameTimes, 600);
    EXPECT_EQ(o->assets, "/a");
    EXPECT_EQ(o->host, Options::Host::Jni);
    // With no arguments the parse still succeeds and the host is Sim.
    EXPECT_EQ(parseOptions({}, error)->host, Options::Host::Sim);
}

// A driver session can be recorded and traced (its commands are in the recording).
TEST(Options, ADriverSessionIsRecordedAndTraced) {
    std::string error;
    const auto o = parseOptions({"--driver", "--record", "p.rec", "--trace", "p.trace"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->record, "p.rec");
    EXPECT_EQ(o->trace, "p.trace");
}

TEST(Options, FaultsGiveOneLineNamingTheOption) {
    // Each case pairs the arguments with a piece of the expected message. Some refuse a value,
    // others a combination: --frame-times 60 is a good number but lacks --autoplay, while the case
    // with 0 supplies --autoplay so that only the number is at fault.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--seed", "-1"}, "--seed"},
        {{"--frames"}, "--frames needs"},
        {{"--fps", "0"}, "--fps"},
        {{"--clock", "noon"}, "--clock"},
        {{"--autoplay", "--frame-times", "0"}, "--frame-times needs a positive integer"},
        {{"--frame-times", "60"}, "it needs --autoplay"},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--screenshot", "a.png"}, "--screenshot in the window needs --frames N or --replay"},
        {{"--driver", "--replay", "p.rec"}, "run it without --driver"},
        {{"--record", "a.rec", "--replay", "b.rec"}, "one at a time"},
        {{"--replay", "p.rec", "--seed", "3"}, "takes the seed and the clock from the recording"},
        {{"--host", "phone"}, "--host needs sim or jni"},
        {{"--host", "jni", "--record", "a.rec"}, "no --record or --replay"},
    };
    for (const auto& [args, want] : cases) {
        // A fresh string for each case keeps one message from passing for the next.
        std::string error;
        EXPECT_FALSE(parseOptions(args, error));
        EXPECT_NE(error.find(want), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace rb
