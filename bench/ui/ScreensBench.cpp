#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/UiBatcher.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/EngineOptions.h"
#include "platform/ui/UiCollector.h"

namespace rb {
namespace {

// Level 1's screens as the first launch shows them: the menu with the home page, the consent card and
// the trial-skin card, over the 3D view: the busiest screen of the game.
struct FirstMenu {
    std::unique_ptr<Engine> engine;
    FontAtlas atlas;

    FirstMenu() {
        EngineOptions o;
        o.assetDir = RAILBLADE_ASSET_DIR;
        o.seed = 1;
        o.logEcho = Log::Echo::Silent;
        engine = std::make_unique<Runtime>(gameTypes(), std::move(o));
        if (engine->loadSceneNow(0)) return;
        engine->step(1.0f / 60.0f);
        engine->step(1.0f / 60.0f);
        std::string error;
        atlas.open(FontSettings{}, error);
    }
};

// Layout (anchors to screen rectangles), the look of buttons, and the draw commands of one frame.
void BM_MenuLayoutAndCommands(benchmark::State& state) {
    FirstMenu menu;
    std::vector<UiCommand> commands;
    for (auto _ : state) {
        commands.clear();
        UiCollector::collect(*menu.engine, commands);
        benchmark::DoNotOptimize(commands.data());
    }
    state.counters["commands"] = static_cast<double>(commands.size());
}
BENCHMARK(BM_MenuLayoutAndCommands)->Unit(benchmark::kMicrosecond);

// The same plus batching: every picture, rectangle and glyph into the one vertex stream the UI pass
// draws with a single call (glyphs already in the atlas, as in every frame after the first).
void BM_MenuLayoutAndBatching(benchmark::State& state) {
    FirstMenu menu;
    std::vector<UiCommand> commands;
    std::vector<UiVertex> vertices;
    UiBatcher batcher;
    for (auto _ : state) {
        commands.clear();
        UiCollector::collect(*menu.engine, commands);
        batcher.build(commands, menu.atlas, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["commands"] = static_cast<double>(commands.size());
    state.counters["triangles"] = static_cast<double>(vertices.size() / 3);
}
BENCHMARK(BM_MenuLayoutAndBatching)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
