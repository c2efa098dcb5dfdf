/*
 * Times two per-frame costs of the UI on a synthetic scene: collecting the draw commands, and
 * finding the topmost element under a point. Each benchmark builds its own scene before its loop,
 * so setup is not in the measured time. The loops then run over that one scene without changing it
 * through any call made here.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/scene/EngineOptions.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCollector.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/UiTypes.h"

namespace rb {
namespace {

// Four screens' worth of UI, all shown: each canvas holds 10 panels of 10 buttons (image + label), about
// 900 objects and 800 graphics, more than the game's screens ever show at once.
struct Menus {
    // Declared before engine, so it is destroyed after it: the registry outlives the engine built
    // from it.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;

    Menus() {
        registerUiTypes(types);
        EngineOptions o;
        o.seed = 1;
        o.logEcho = Log::Echo::Silent;
        engine = std::make_unique<Runtime>(types, std::move(o));
        engine->setScreenSize({720, 1280});
        // 4 canvases, 40 panels, 400 buttons and 400 labels make 844 objects. All canvases get the
        // same layout and differ in sort order, 0 to 3.
        for (int c = 0; c < 4; ++c) {
            GameObject& canvas = engine->createObject("Canvas" + std::to_string(c));
            canvas.addComponent<Canvas>().setSortOrder(c);
            for (int p = 0; p < 10; ++p) {
                GameObject& panel = engine->createObject("Panel" + std::to_string(p), &canvas);
                auto& prt = panel.addComponent<RectTransform>();
                // Panel 3 spans 0.3 to 0.4 of the height; neighbours share an anchor edge.
                prt.setAnchorMin({0.0f, static_cast<float>(p) / 10.0f});
                prt.setAnchorMax({1.0f, static_cast<float>(p + 1) / 10.0f});
                prt.setSizeDelta({-20.0f, -10.0f});
                for (int b = 0; b < 10; ++b) {
                    GameObject& button = engine->createObject("Button" + std::to_string(b), &panel);
                    auto& brt = button.addComponent<RectTransform>();
                    brt.setAnchorMin({static_cast<float>(b) / 10.0f, 0.0f});
                    brt.setAnchorMax({static_cast<float>(b + 1) / 10.0f, 1.0f});
                    brt.setSizeDelta({-8.0f, -8.0f});
                    button.addComponent<Image>().setFillAmount(0.5f);
                    GameObject& label = engine->createObject("Label", &button);
                    label.addComponent<Text>().setText("关卡 " + std::to_string(b));
                }
            }
        }
    }
};

void BM_CollectDrawCommands(benchmark::State& state) {
    Menus menus;
    std::vector<UiCommand> out;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later passes reuse the memory, and the counter after the
        // loop reads one pass's commands.
        out.clear();
        UiCollector::collect(*menus.engine, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["commands"] = static_cast<double>(out.size());
}
BENCHMARK(BM_CollectDrawCommands)->Unit(benchmark::kMicrosecond);

void BM_HitTestTopmost(benchmark::State& state) {
    Menus menus;
    float x = 0.0f;
    for (auto _ : state) {
        // Steps across the 720 wide screen: 37, 74 and on to 703, then back to 5. Later rounds run
        // from 5 to 708, so x stays on the screen.
        x = x > 700.0f ? 5.0f : x + 37.0f;
        benchmark::DoNotOptimize(UiRaycaster::topmost(*menus.engine, {x, 640.0f}));
    }
}
BENCHMARK(BM_HitTestTopmost)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
