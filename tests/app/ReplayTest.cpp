// A play recorded (--record) and played back (--replay) yields the same game events, frame by frame, and
// the same saved values, every time; cuts included (their results land on a fixed frame).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PlayRecording.h"
#include "platform/store/TempDir.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

int run(const std::string& args) {
    return std::system((std::string(RAILBLADE_BINARY) + " --headless " + args + " 2>/dev/null").c_str());
}

TEST(Replay, ALevelPlayedBackThreeTimesRaisesTheSameEventsAndSavesTheSameValues) {
    TempDir dir;
    // The bot plays level 1 from a first launch, the seed and clock from the machine, as a player's run.
    ASSERT_EQ(run("--autoplay --frames 1500 --store " + (dir / "played.db").string() + " --record " +
                  (dir / "play.rec").string() + " --trace " + (dir / "played.trace").string()),
              0);
    const std::string played = readBytes(dir / "played.trace");
    for (const char* event : {"StartTutor.onClick", "Enemy.onDeath", "\"store\""})
        ASSERT_NE(played.find(event), std::string::npos) << event << " not in the play:\n" << played;

    for (int i = 0; i < 3; ++i) {
        const fs::path trace = dir / ("replay" + std::to_string(i) + ".trace");
        const fs::path store = dir / ("replay" + std::to_string(i) + ".db");
        ASSERT_EQ(run("--replay " + (dir / "play.rec").string() + " --store " + store.string() + " --trace " +
                      trace.string()),
                  0);
        EXPECT_EQ(readBytes(trace), played) << "replay " << i;
    }
    // On a store that already holds values, a replay would not start where the play did: refused.
    EXPECT_NE(run("--replay " + (dir / "play.rec").string() + " --store " + (dir / "played.db").string()), 0);

    // A later launch starts from the saved game: the recording carries it, and the replay (on an in-memory
    // store) starts from it too.
    ASSERT_EQ(run("--autoplay --frames 900 --store " + (dir / "played.db").string() + " --record " +
                  (dir / "later.rec").string() + " --trace " + (dir / "later.trace").string()),
              0);
    ASSERT_EQ(
        run("--replay " + (dir / "later.rec").string() + " --trace " + (dir / "later-replay.trace").string()),
        0);
    EXPECT_EQ(readBytes(dir / "later-replay.trace"), readBytes(dir / "later.trace"));
    EXPECT_NE(readBytes(dir / "later.rec").find("LevelsIsGenerated"), std::string::npos);
}

// A driver session as a test script plays it: the host's answer to a reward video sent by hand, clicks on
// the game's screens (one that misses), a saved value set, a tap and swipes, frames of three lengths.
const char* const kDriverScript[] = {
    R"({"cmd":"step","frames":2})",
    R"({"cmd":"click","path":"Canvas/HomePage/Start"})",
    R"({"cmd":"click","path":"Canvas/HomePage/NoSuchButton"})",
    R"({"cmd":"step"})",
    R"({"cmd":"host.policy","video":"never"})",
    R"({"cmd":"click","path":"Canvas/Menu/SkinTry/Use"})",
    R"({"cmd":"step","frames":5,"dt":0.025})",
    R"({"cmd":"events"})",
    R"({"cmd":"host.message","object":"ADManager","method":"Video_CallBack","value":""})",
    R"({"cmd":"store.set","key":"Money","type":"float","value":120.5})",
    R"({"cmd":"step","frames":3})",
    R"({"cmd":"pointer","x":540,"y":900,"down":true})",
    R"({"cmd":"step"})",
    R"({"cmd":"pointer","x":540,"y":900,"down":false})",
    R"({"cmd":"step","frames":30})",
    R"({"cmd":"pointer","x":300,"y":700,"down":true})",
    R"({"cmd":"step"})",
    R"({"cmd":"pointer","x":780,"y":1100,"down":true})",
    R"({"cmd":"step","frames":2,"dt":0.01})",
    R"({"cmd":"pointer","x":200,"y":1300,"down":true})",
    R"({"cmd":"step"})",
    R"({"cmd":"pointer","x":200,"y":1300,"down":false})",
    R"({"cmd":"step","frames":400})",
    R"({"cmd":"store.get","key":"Money"})",
    R"({"cmd":"store.set","key":"AfterTheLastFrame","type":"int","value":7})",
    R"({"cmd":"quit"})",
};

void recordDriverSession(const TempDir& dir, const fs::path& recording, const fs::path& trace) {
    std::string script;
    for (const char* line : kDriverScript) script += std::string(line) + "\n";
    writeBytes(dir / "script", script);
    ASSERT_EQ(std::system((std::string(RAILBLADE_BINARY) + " --driver --seed 3 --clock \"2026-12-24 " +
                           "09:30:00\" --store " + (dir / "driven.db").string() + " --record " +
                           recording.string() + " --trace " + trace.string() + " <" +
                           (dir / "script").string() + " >" + (dir / "answers").string() + " 2>/dev/null")
                              .c_str()),
              0);
}

TEST(Replay, ADriverSessionPlayedBackThreeTimesRaisesTheSameEventsAndSavesTheSameValues) {
    TempDir dir;
    recordDriverSession(dir, dir / "driven.rec", dir / "driven.trace");
    const std::string played = readBytes(dir / "driven.trace");
    // The host's answer granted the trial; the values set by hand, after the last frame too, are saved.
    for (const char* piece : {"MainMenuUI.onTrySkin", "StartTutor.onClick",
                              "[\"Money\",{\"float\":1123090432}]", "[\"AfterTheLastFrame\",{\"int\":7}]"})
        ASSERT_NE(played.find(piece), std::string::npos) << piece << " not in the play:\n" << played;

    for (int i = 0; i < 3; ++i) {
        const fs::path trace = dir / ("replay" + std::to_string(i) + ".trace");
        ASSERT_EQ(run("--replay " + (dir / "driven.rec").string() + " --trace " + trace.string()), 0);
        EXPECT_EQ(readBytes(trace), played) << "replay " << i;
    }
}

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::istringstream in(bytes); !in.eof();) {
        std::string line;
        if (std::getline(in, line)) lines.push_back(line);
    }
    return lines;
}

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The lines with their closing line made again for them, as a forger who knows the checksum would.
std::string sealed(std::vector<std::string> lines) {
    const nlohmann::json end = nlohmann::json::parse(lines.back())["end"];
    std::uint64_t sum = kRecordingSumStart;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) sum = recordingSum(sum, lines[i] + "\n");
    lines.back() = closingLine(end["frames"].get<std::size_t>(), end["commands"].get<long>(), sum);
    return join(lines);
}

// The first line holding `from`, with it replaced by `to`.
std::vector<std::string> changed(std::vector<std::string> lines, const std::string& from,
                                 const std::string& to) {
    for (std::string& l : lines) {
        if (const auto at = l.find(from); at != std::string::npos) {
            l.replace(at, from.size(), to);
            return lines;
        }
    }
    ADD_FAILURE() << from << " is in no line";
    return lines;
}

// What a replay refuses, each with one error line naming the fault, before a frame runs.
TEST(Replay, ADamagedCutOrNewerRecordingIsRefusedWithAClearError) {
    TempDir dir;
    recordDriverSession(dir, dir / "good.rec", dir / "good.trace");
    const std::string good = readBytes(dir / "good.rec");
    const std::vector<std::string> lines = linesOf(good);
    ASSERT_GT(lines.size(), 100u);
    std::vector<std::string> noEnd(lines.begin(), lines.end() - 1);
    const std::vector<std::string> newer =
        changed(lines, "\"railblade-recording\":3", "\"railblade-recording\":4");
    std::vector<std::string> badFrame = lines;
    badFrame[40] = "{\"dt\":2143289344,\"at\":[0,0],\"down\":false}";  // NaN seconds
    std::vector<std::string> longFrame = lines;
    longFrame[40] = "{\"dt\":1399379109,\"at\":[0,0],\"down\":false}";  // 1e12 seconds
    std::vector<std::string> extraFrame = lines;
    extraFrame.insert(extraFrame.begin() + 50, lines[60]);
    const struct {
        const char* name;
        std::string bytes;
        const char* fragment;
    } rows[] = {
        {"cut at a line", join(noEnd), "cut short"},
        {"cut inside a line", good.substr(0, good.size() / 2), "damaged or cut"},
        {"cut in the closing line's newline", good.substr(0, good.size() - 1), "closing line is cut short"},
        {"a newer version", sealed(newer), "version 4; this program plays version 3"},
        {"a frame of NaN seconds", sealed(badFrame), "a frame needs"},
        {"a frame longer than the driver steps", sealed(longFrame), "\"dt\" must be from 0 to 60 seconds"},
        {"a frame more than it closes with", join(extraFrame), "closing line does not match"},
        {"a value changed that still reads", join(changed(lines, "\"never\"", "\"close\"")), "checksum"},
        {"the checksum changed", join(changed(lines, "\"sum\":\"", "\"sum\":\"0")), "checksum"},
        {"a flipped byte",
         [&] {
             std::string b = good;
             b[b.size() / 3] = '\xff';
             return b;
         }(),
         "line"},
        {"empty", "", "empty"},
        {"not a recording", "{\"cmd\":\"step\"}\n", "not a railblade recording"},
    };
    for (const auto& row : rows) {
        std::string error;
        std::istringstream in(row.bytes);
        EXPECT_EQ(PlayReplayer::read(in, "rec", error), nullptr) << row.name;
        EXPECT_NE(error.find(row.fragment), std::string::npos) << row.name << ": " << error;
    }
    // Any one byte changed, anywhere: each bit of bytes spread over the whole file.
    int accepted = 0;
    for (std::size_t at = 0; at < good.size(); at += good.size() / 97 + 1) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string b = good;
            b[at] = static_cast<char>(b[at] ^ (1 << bit));
            std::string error;
            std::istringstream in(b);
            if (PlayReplayer::read(in, "rec", error)) {
                ++accepted;
                ADD_FAILURE() << "byte " << at << " bit " << bit << " changed, and the recording is accepted";
            }
        }
    }
    EXPECT_EQ(accepted, 0);
    // The program says so and ends without running a frame.
    writeBytes(dir / "newer.rec", sealed(newer));
    const int status = std::system((std::string(RAILBLADE_BINARY) + " --headless --replay " +
                                    (dir / "newer.rec").string() + " 2>" + (dir / "err").string())
                                       .c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(readBytes(dir / "err").find("version 4"), std::string::npos) << readBytes(dir / "err");
}

// A recorded command that does not end at replay as it did in the play (a click that misses now, a
// request refused, one that failed in the play succeeding) ends the replay there: exit 1, the line named.
TEST(Replay, ARecordedCommandThatEndsOtherwiseFailsTheReplayNamingItsLine) {
    TempDir dir;
    recordDriverSession(dir, dir / "good.rec", dir / "good.trace");
    const std::vector<std::string> lines = linesOf(readBytes(dir / "good.rec"));
    const struct {
        const char* name;
        const char* from;
        const char* to;
        const char* fragment;
    } rows[] = {
        {"a misspelt click path", "Canvas/HomePage/Start\"", "Canvas/HomePage/Stort\"", "no object at"},
        {"a video policy the driver refuses", "\"never\"", "\"nevar\"", "is refused: \"video\" must be"},
        {"a click that missed in the play", "NoSuchButton\"},\"ok\":false", "NoSuchButton\"},\"ok\":true",
         "no object at"},
    };
    for (const auto& row : rows) {
        const std::vector<std::string> bad = changed(lines, row.from, row.to);
        int line = 0;
        for (std::size_t i = 0; i < bad.size(); ++i) {
            if (bad[i] != lines[i]) line = static_cast<int>(i) + 1;
        }
        writeBytes(dir / "bad.rec", sealed(bad));
        const int status = std::system((std::string(RAILBLADE_BINARY) + " --headless --replay " +
                                        (dir / "bad.rec").string() + " 2>" + (dir / "err").string())
                                           .c_str());
        const std::string err = readBytes(dir / "err");
        EXPECT_EQ(WEXITSTATUS(status), 1) << row.name << ": " << err;
        EXPECT_NE(err.find("line " + std::to_string(line) + ": the recorded command"), std::string::npos)
            << row.name << ": " << err;
        EXPECT_NE(err.find(row.fragment), std::string::npos) << row.name << ": " << err;
    }
}

}  // namespace
}  // namespace rb::test
