#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "app/GameTypes.h"
#include "core/LevelProgress.h"
#include "run/CameraMovement.h"
#include "run/Path.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Every level, played by the bot at many timings: start delays of 0 to 11 frames at 59, 60, 90 and 120
// frames per second. With RAILBLADE_BOT_SWEEP=1 every level runs all 48 variants (scripts/bot-sweep runs
// the shards side by side); otherwise a few levels run a few variants.
constexpr int kFrameRates[] = {59, 60, 90, 120};
constexpr int kDelays = 12;

bool fullSweep() {
    const char* v = std::getenv("RAILBLADE_BOT_SWEEP");
    return v && std::string(v) == "1";
}

enum class Outcome { Cleared, Died, Timeout };

// Where a run that timed out got stuck: the rider's path point, speed and the time scale.
std::string stuckAt(const Engine& e) {
    const CameraMovement* r = e.findFirst<CameraMovement>();
    const Path* p = e.findFirst<Path>();
    if (!r || !p) return "no rider";
    return "point " + std::to_string(r->currentPathPoint()) + "/" + std::to_string(p->lenght()) + " speed " +
           std::to_string(r->currentMoveSpeed()) + " time scale " + std::to_string(e.timeScale());
}

// One run of level `level` from its start area. With no bot, the start area is tapped and nothing else
// touches the pointer: a rider who never swings.
Outcome play(int level, int fps, int delay, bool bot, std::string* stuck = nullptr) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR, static_cast<std::uint64_t>(fps * 100 + delay));
    // Past the home page, so the still rider's tap lands on the start area (the bot presses its button).
    if (!bot) LevelProgress::isFirstGame = false;
    engine->setEventCapture(true);
    EXPECT_EQ(engine->loadSceneNow(level), std::nullopt);
    AutoplayBot player(*engine);
    player.setStartDelay(delay);
    const float dt = 1.0f / static_cast<float>(fps);
    const int frames = 90 * fps;  // the longest level rides for about a minute
    for (int i = 0; i < frames; ++i) {
        if (bot) {
            player.beforeFrame();
        } else if (i == delay) {
            engine->pointer().pointerEvent(540.0f, 960.0f, true);
        } else if (i == delay + 1) {
            engine->pointer().pointerEvent(540.0f, 960.0f, false);
        }
        engine->step(dt);
        for (const auto& ev : engine->takeEvents()) {
            if (ev.name == "CameraMovement.onDeath") return Outcome::Died;
            if (ev.name == "CameraMovement.onReachedFinish") return Outcome::Cleared;
        }
    }
    if (stuck) *stuck = stuckAt(*engine);
    return Outcome::Timeout;
}

struct Variant {
    int fps;
    int delay;
};

std::vector<Variant> variants() {
    std::vector<Variant> out;
    for (int fps : kFrameRates) {
        for (int d = 0; d < kDelays; ++d) out.push_back({fps, d});
    }
    if (!fullSweep()) out = {{60, 0}, {59, 7}, {120, 11}};
    return out;
}

class AutoplaySweep : public ::testing::TestWithParam<int> {};

TEST_P(AutoplaySweep, BotClearsTheLevelAtAlmostEveryTimingAndAStillRiderDies) {
    const int level = GetParam();
    const auto all = variants();
    int cleared = 0;
    std::string lost;
    for (const Variant& v : all) {
        std::string stuck;
        const Outcome o = play(level, v.fps, v.delay, true, &stuck);
        if (o == Outcome::Cleared) {
            ++cleared;
        } else {
            lost += " " + std::to_string(v.fps) + "fps+" + std::to_string(v.delay) +
                    (o == Outcome::Died ? "(died)" : "(timeout: " + stuck + ")");
        }
    }
    int stillDeaths = 0;
    for (int fps : kFrameRates) stillDeaths += play(level, fps, 0, false) == Outcome::Died ? 1 : 0;
    std::cout << "sweep level " << level << ": cleared " << cleared << "/" << all.size()
              << ", still rider died " << stillDeaths << "/4" << (lost.empty() ? "" : ", lost:") << lost
              << "\n";
    // Two misses in 48 are allowed; the sample allows none.
    EXPECT_GE(cleared, static_cast<int>(all.size()) - (fullSweep() ? 2 : 0)) << lost;
    EXPECT_EQ(stillDeaths, 4);
}

std::vector<int> levels() {
    if (fullSweep()) {
        std::vector<int> all;
        for (int i = 1; i <= 40; ++i) all.push_back(i);
        return all;
    }
    return {1, 19, 40};
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplaySweep, ::testing::ValuesIn(levels()));

}  // namespace
}  // namespace rb::test
