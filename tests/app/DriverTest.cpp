/*
 * Tests the text protocol that drives the game, where each command is a line of JSON and the
 * answer comes back as JSON with an "ok" flag. The DriverTest cases work in process, through ask()
 * for a parsed answer or straight through the driver's handle() and read(). The HeadlessRunner
 * cases sit one layer higher: one feeds runHeadless a script through string streams, the other
 * starts the built program from the shell. The last part plays whole levels with such a script and
 * judges each run by the names and order of the events it raised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Driver.h"
#include "app/GameCommands.h"
#include "app/HeadlessRunner.h"
#include "app/Session.h"
#include "support/DriverFixture.h"

namespace rb::test {
namespace {

using Json = nlohmann::json;

// The process id in the directory name keeps test programs running at the same time out of each
// other's files. Removing an old file makes the caller begin with no saved values. It also means
// that two calls with the same name in one process share a path, and the second call deletes what
// the first run saved.
std::filesystem::path tempStore(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("railblade-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto p = dir / name;
    std::filesystem::remove(p);
    return p;
}

// Gives each test a driver with the Game command set and a fixed seed. The driver and the session
// behind it come from DriverFixture.
class DriverTest : public DriverFixture {
  protected:
    DriverTest() {
        Options o;
        o.seed = 1;
        startDriver(o, DriverCommands::Game);
    }
    // Json::parse throws when the answer is not valid JSON, so a malformed answer fails the test
    // even before a field is looked at.
    Json ask(const std::string& line) { return Json::parse(driver->handle(line)); }
};

// The list goes from text that is no JSON, through a wrong shape, type or command name, to
// well-formed commands that name something absent or out of range.
TEST_F(DriverTest, BadCommandsGetAnErrorAndTheGameGoesOn) {
    for (const char* bad :
         {"not json", "[1,2]", "{\"cmd\": 5}", "{\"cmd\":\"fly\"}", "{\"cmd\":\"step\",\"frames\":-1}",
          "{\"cmd\":\"store.set\",\"key\":\"k\",\"type\":\"int\",\"value\":1.5}",
          "{\"cmd\":\"static\",\"name\":\"Nobody.level\"}", "{\"cmd\":\"find\",\"path\":\"Nope\"}",
          "{\"cmd\":\"call\",\"target\":\"LevelProgress.singleton\",\"method\":\"Explode\"}",
          "{\"cmd\":\"load\",\"index\":99}"}) {
        const Json a = ask(bad);
        EXPECT_EQ(a["ok"], false) << bad;
        EXPECT_TRUE(a["error"].is_string()) << bad;
    }
    // Still scene 1: the refused load of index 99 left the scene alone, and stepping works after
    // ten errors.
    EXPECT_EQ(ask(R"({"cmd":"step","frames":2})")["scene"], 1);
}

// Lines an attacker or a broken script might send: each gets one valid JSON error answer, nothing runs
// away, and the game goes on.
TEST_F(DriverTest, HostileLinesGetAValidErrorAnswer) {
    // Writes n openers, then n closers, with nothing between. For the object form the innermost
    // "a" therefore has no value, so the text is also bad JSON. The expected answer names the
    // depth, which means the limit of 64 has to be noticed on the way in, before the parser
    // reaches the gap.
    auto nested = [](const std::string& open, const std::string& close, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += open;
        for (int i = 0; i < n; ++i) s += close;
        return s;
    };
    // Each line is paired with a piece of text its error must contain. The numbers sit where a
    // careless conversion would go unnoticed: 4294967297 is 2^32 + 1 and would turn into a valid 1
    // if cut to 32 bits, 18446744073709551615 would read as -1 in a signed 64-bit integer, and
    // 1e300 fits a double but not a float. The range must be checked before the value is narrowed.
    const std::pair<std::string, const char*> lines[] = {
        {"\xff", "malformed JSON"},
        {"{\"cmd\":\"fly\xff\"}", "malformed JSON"},
        {"1e309", "a number is out of range"},
        {R"({"cmd":"step","frames":1e309})", "a number is out of range"},
        {R"({"cmd":"call","target":"LevelProgress.singleton","method":"GoToNextLevel","args":)" +
             nested("[", "]", 10000) + "}",
         "nested deeper than 64 levels"},
        {nested("{\"a\":", "}", 5000), "nested deeper than 64 levels"},
        {R"({"cmd":"load","index":4294967297})", "\"index\" 4294967297 is out of range"},
        {R"({"cmd":"load","index":-1})", "out of range"},
        {R"({"cmd":"step","frames":9223372036854775807})", "\"frames\" 9223372036854775807 is out of range"},
        {R"({"cmd":"step","frames":18446744073709551615})", "out of range"},
        {R"({"cmd":"step","dt":1e300})", "\"dt\" must be a number from 0 to 60"},
        {R"({"cmd":"store.set","key":"Money","type":"float","value":1e300})", "from -3.4e38 to 3.4e38"},
        {R"({"cmd":"store.set","key":"Level","type":"int","value":18446744073709551615})", "out of range"},
        {R"({"cmd":"store.set","key":"Level","type":"int","value":4294967297})", "out of range"},
        {R"({"cmd":"pointer","x":1e300,"y":0,"down":true})",
         "\"x\" must be a number from -1000000 to 1000000"},
        {R"({"cmd":"pointer","x":0,"y":-1e39,"down":true})", "\"y\" must be a number from"},
        {R"({"cmd":"screen","width":18446744073709551615,"height":10})", "from 1 to 8192"},
        {R"({"cmd":"host.policy","frames":18446744073709551615})", "out of range"},
        // A field a command does not take is refused, not ignored: a misspelt one would change nothing.
        {R"({"cmd":"host.message","object":"ADManager","method":"Video_CallBack","valu":"x"})",
         "host.message has no field \"valu\" (fields: object, method, value)"},
        {R"({"cmd":"step","frame":3})", "step has no field \"frame\""},
        {R"({"cmd":"click","path":"Canvas","button":2})", "click has no field \"button\""},
        {R"({"cmd":"quit","now":true})", "quit has no field \"now\" (it takes none)"},
        {R"({"cmd":"host.policy","missing":[""]})", "a method name in \"missing\" must be 1 to 256 bytes"},
        {R"({"cmd":"host.policy","missing":["Show\u0000Video"]})", "without NUL"},
        {R"({"cmd":"host.policy","answers":{"":"kefu"}})", "a method name in \"answers\""},
        {R"({"cmd":"store.set","key":"","type":"int","value":1})", "\"key\" must be 1 to 256 bytes"},
        {R"({"cmd":"store.set","key":"Mo\u0000ney","type":"int","value":1})", "without NUL"},
        {R"({"cmd":"store.set","key":")" + std::string(257, 'k') + R"(","type":"int","value":1})",
         "\"key\" must be 1 to 256 bytes"},
        {R"({"cmd":"store.get","key":")" + std::string(257, 'k') + R"("})", "\"key\" must be 1 to 256"},
        {R"({"cmd":"store.set","key":"LastDay","type":"text","value":")" + std::string(65537, 't') + R"("})",
         "a text value must be at most 65536 bytes"},
    };
    for (const auto& [line, fragment] : lines) {
        const std::string answer = driver->handle(line);
        // Some of these lines are tens of thousands of bytes long, so a failure shows only the
        // first 80.
        SCOPED_TRACE(line.substr(0, 80));
        // Checked on the raw text, because an answer that echoed the stray 0xff byte would not be
        // valid JSON. It is an ASSERT since the parse below would throw.
        ASSERT_TRUE(Json::accept(answer)) << answer;
        const Json a = Json::parse(answer);
        EXPECT_EQ(a["ok"], false) << answer;
        EXPECT_NE(a["error"].get<std::string>().find(fragment), std::string::npos) << answer;
    }
    // Looks for side effects of the refused lines: Money still has a value, the quit with an extra
    // field did not quit, and the overlong LastDay text was not stored.
    EXPECT_FALSE(ask(R"({"cmd":"store.get","key":"Money"})")["value"].is_null());
    EXPECT_FALSE(driver->quitRequested());
    EXPECT_EQ(ask(R"({"cmd":"store.get","key":"LastDay"})")["exists"], false);
    // At the bounds, accepted.
    EXPECT_EQ(ask(R"({"cmd":"store.set","key":")" + std::string(256, 'k') + R"(","type":"text","value":")" +
                  std::string(65536, 't') + R"("})")["ok"],
              true);
    EXPECT_EQ(ask(R"({"cmd":"step","frames":2})")["scene"], 1);
}

// The reading step alone (what the line fuzzer runs) checks a command but runs nothing of it.
TEST_F(DriverTest, ReadingALineChecksItAndRunsNothing) {
    // One real step first, so the frame count is 1 and the dump taken next is the state to compare
    // with.
    ask(R"({"cmd":"step"})");
    const Json before = ask(R"({"cmd":"store.dump"})");
    for (const char* line :
         {R"({"cmd":"step","frames":5})", R"({"cmd":"load","name":"Level3"})",
          R"({"cmd":"store.set","key":"Money","type":"int","value":9})",
          R"({"cmd":"store.delete","key":"Money"})", R"({"cmd":"quit"})",
          R"({"cmd":"call","target":"LevelProgress.singleton","method":"GoToNextLevel"})"}) {
        const Driver::Read read = driver->read(line);
        // The message after << is evaluated only when the expectation fails, so refusal is
        // dereferenced only when it holds something.
        EXPECT_FALSE(read.refusal) << line << ": " << read.refusal->dump();
        EXPECT_EQ(read.request["cmd"], Json::parse(line)["cmd"]);
    }
    // Still the single frame from the real step, although a step of 5 frames was read. The scene,
    // the store and the quit flag are compared in the same way.
    EXPECT_EQ(session->engine().time().frameCount, 1u);
    EXPECT_EQ(session->engine().activeSceneIndex(), 1);
    EXPECT_EQ(ask(R"({"cmd":"store.dump"})"), before);
    EXPECT_FALSE(driver->quitRequested());
    // A refusal from read() is already a complete error answer. If there were none, value() would
    // throw and fail the test.
    EXPECT_EQ(driver->read(R"({"cmd":"load","index":-1})").refusal.value()["ok"], false);
}

TEST_F(DriverTest, StepSceneLoadAndFind) {
    Json a = ask(R"({"cmd":"step","frames":3,"dt":0.1})");
    EXPECT_EQ(a["frame"], 3);
    // Three frames of 0.1 s make 0.3 s, compared with a tolerance because neither number is exact
    // in binary.
    EXPECT_NEAR(a["time"].get<double>(), 0.3, 1e-6);
    EXPECT_EQ(a["scene"], 1);
    a = ask(R"({"cmd":"load","name":"Level7"})");
    EXPECT_EQ(a["index"], 7);
    EXPECT_EQ(ask(R"({"cmd":"scene"})")["name"], "Level7");
    a = ask(R"({"cmd":"find","path":"LevelProgress"})");
    EXPECT_EQ(a["active"], true);
    EXPECT_EQ(a["position"], Json::array({0.0, 0.0, 0.0}));
}

TEST_F(DriverTest, StoreCommandsKeepTypes) {
    // The 70 is written as a JSON integer, yet the declared type decides: it must come back as a
    // float. The reverse, 1.5 declared as int, is refused in the bad command test.
    EXPECT_EQ(ask(R"({"cmd":"store.set","key":"Money","type":"float","value":70})")["ok"], true);
    EXPECT_EQ(ask(R"({"cmd":"store.set","key":"LastDay","type":"text","value":"2026-12-23 10:00:00"})")["ok"],
              true);
    Json a = ask(R"({"cmd":"store.get","key":"Money"})");
    EXPECT_EQ(a["type"], "float");
    EXPECT_EQ(a["value"], 70.0);
    EXPECT_EQ(ask(R"({"cmd":"store.get","key":"LastDay"})")["type"], "text");
    EXPECT_EQ(ask(R"({"cmd":"store.delete","key":"Money"})")["ok"], true);
    EXPECT_EQ(ask(R"({"cmd":"store.get","key":"Money"})")["exists"], false);
    a = ask(R"({"cmd":"store.dump"})");
    // This test never set these two keys, so the dump has to cover values beyond those stored by
    // command.
    EXPECT_EQ(a["values"]["GeneratedLevel 40"]["value"], 40);
    EXPECT_EQ(a["values"]["LevelsIsGenerated"]["type"], "int");
}

TEST_F(DriverTest, StaticsCallsLogAndTimescale) {
    ask(R"({"cmd":"step"})");
    EXPECT_EQ(ask(R"({"cmd":"static","name":"LevelProgress.gameCount"})")["value"], 0);
    EXPECT_EQ(ask(R"({"cmd":"call","target":"LevelProgress.singleton","method":"GoToNextLevel"})")["ok"],
              true);
    // The scene is read from the answer to a step made after the call, when the move from level 1
    // to level 2 must have happened.
    EXPECT_EQ(ask(R"({"cmd":"step"})")["scene"], 2);
    EXPECT_EQ(ask(R"({"cmd":"static","name":"LevelProgress.level"})")["value"], 2);
    EXPECT_EQ(ask(R"({"cmd":"timescale"})")["value"], 1.0);
    session->engine().log().write("a line");
    // Takes the last line, since others may have been logged before it. Asking again must give an
    // empty list, because reading the log also empties it.
    EXPECT_EQ(ask(R"({"cmd":"log"})")["lines"].back(), "a line");
    EXPECT_TRUE(ask(R"({"cmd":"log"})")["lines"].empty());
}

TEST(HeadlessRunner, DriverModeWritesOnlyAnswersToStdout) {
    Options o;
    o.headless = o.driver = true;
    o.store = tempStore("runner.db");
    // Four lines go in: a step, a blank, a quit and a scene query. Two answers are expected, as
    // the blank line gets none and the query comes after the quit.
    std::istringstream in("{\"cmd\":\"step\",\"frames\":2}\n\n{\"cmd\":\"quit\"}\n{\"cmd\":\"scene\"}\n");
    std::ostringstream out;
    EXPECT_EQ(runHeadless(o, in, out), 0);
    std::istringstream lines(out.str());
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(Json::parse(line)["ok"], true) << line;
        ++n;
    }
    EXPECT_EQ(n, 2);  // nothing after quit
}

TEST(HeadlessRunner, ProgramRejectsBadOptionsAndRunsFrames) {
    const std::string bin = RAILBLADE_BINARY;
    const auto store = tempStore("program.db");
    EXPECT_NE(std::system((bin + " --frames x 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((bin + " --clock yesterday --headless 2>/dev/null").c_str()), 0);
    EXPECT_EQ(std::system((bin + " --help >/dev/null").c_str()), 0);
    EXPECT_EQ(
        std::system((bin + " --headless --frames 5 --store " + store.string() + " 2>/dev/null").c_str()), 0);
    // The run of 5 frames must leave a store file behind; tempStore had removed any earlier one.
    EXPECT_TRUE(std::filesystem::exists(store));
}

}  // namespace
}  // namespace rb::test

namespace rb::test {
namespace {

// Runs a level through the driver and returns the names of the game events it raised.
std::vector<std::string> playLevel(int level, bool autoplay, std::uint64_t seed) {
    Options o;
    o.headless = o.driver = true;
    o.autoplay = autoplay;
    o.seed = seed;
    o.store = tempStore(("play-" + std::to_string(level) + ".db").c_str());
    std::ostringstream script;
    script << "{\"cmd\":\"step\"}\n{\"cmd\":\"load\",\"index\":" << level << "}\n{\"cmd\":\"events\"}\n";
    if (!autoplay) {
        // The first level scene of a launch opens on the home page; its button comes first, then the start.
        script << "{\"cmd\":\"click\",\"path\":\"Canvas/HomePage/Start\"}\n";
        script << "{\"cmd\":\"click\",\"path\":\"Canvas/StartArea\"}\n";  // start, then hands off
    }
    // The 2400 frames run as one command, and the events are asked for afterwards.
    script << "{\"cmd\":\"step\",\"frames\":2400}\n{\"cmd\":\"events\"}\n{\"cmd\":\"quit\"}\n";
    std::istringstream in(script.str());
    std::ostringstream out;
    EXPECT_EQ(runHeadless(o, in, out), 0);
    std::vector<Json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    std::vector<std::string> names;
    for (const auto& a : answers) {
        // Checks each answer, so a click on a path that was not found is reported here with its
        // error and not just as a missing event later.
        EXPECT_EQ(a["ok"], true) << a.dump();
        // Answers without an event list are skipped. The lists that remain are joined in script
        // order, so the names stay in the order the answers gave them.
        if (!a.contains("events")) continue;
        for (const auto& ev : a["events"]) names.push_back(ev["name"].get<std::string>());
    }
    return names;
}

std::size_t countOf(const std::vector<std::string>& names, const char* name) {
    // std::count returns a signed number; the cast lets callers compare with 1u without mixing
    // signs.
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

class AutoplayLevels : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayLevels, BotReachesTheFinishAliveThroughThePointerOnly) {
    auto names = playLevel(GetParam(), true, 4);
    // The bot plays on through the level's end screens into the next level; this level ends at its finish.
    const auto finish = std::find(names.begin(), names.end(), "CameraMovement.onReachedFinish");
    // Must stop the test here, because std::next on the end iterator below would be undefined.
    ASSERT_NE(finish, names.end());
    // Erasing starts after the first finish, so the finish itself stays in the list while clicks,
    // kills and deaths from later play are not counted.
    names.erase(std::next(finish), names.end());
    EXPECT_EQ(countOf(names, "StartTutor.onClick"), 1u);
    EXPECT_GE(countOf(names, "CameraMovement.onReachedFinish"), 1u);
    EXPECT_EQ(countOf(names, "CameraMovement.onDeath"), 0u);
    if (GetParam() == 1) {
        EXPECT_EQ(countOf(names, "CollectableKey.onCutKey"), 1u);
    }
    EXPECT_GE(countOf(names, "Enemy.onDeath"), 1u);  // every level has enemies, level 1 a swordsman
}

// Range leaves out its upper end, so this runs levels 1 to 7.
INSTANTIATE_TEST_SUITE_P(Levels, AutoplayLevels, ::testing::Range(1, 8));

TEST(Autoplay, StillPointerLosesTheRun) {
    const auto names = playLevel(1, false, 4);
    // Shows that the run did start, so the death below comes from a ride and not from a script
    // stuck on the home page.
    EXPECT_EQ(countOf(names, "StartTutor.onClick"), 1u);
    EXPECT_GE(countOf(names, "CameraMovement.onDeath"), 1u);
}

}  // namespace
}  // namespace rb::test
