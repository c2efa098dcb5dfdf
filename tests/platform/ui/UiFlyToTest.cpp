#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/UiCollector.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// An opened box at the bottom left that sends three coins to a counter at the top right, in a frozen game.
constexpr const char* kScene =
    R"({"name": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Counter", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
        "anchoredPosition": [-100, -100], "sizeDelta": [100, 100]}]},
    {"name": "Box", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
      {"type": "UiFlyTo", "target": "Canvas/Counter", "sprite": "coin", "count": 3, "duration": 0.5, "stagger": 0.1}]}
  ]}]})";

std::vector<UiImage> coins(const Engine& engine) {
    std::vector<UiCommand> out;
    UiCollector::collect(engine, out);
    std::vector<UiImage> images;
    for (const auto& c : out) {
        if (const auto* i = std::get_if<UiImage>(&c)) images.push_back(*i);
    }
    return images;
}

glm::vec2 centre(const UiImage& i) {
    return {i.rect.x + i.rect.w * 0.5f, i.rect.y + i.rect.h * 0.5f};
}

TEST(UiFlyTo, CoinsFlyOneAfterAnotherFromTheBoxToTheCounterOnceShown) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types, RAILBLADE_ASSET_DIR);
    ASSERT_TRUE(addSceneText(*engine, kScene));
    engine->setTimeScale(0.0f);
    stepFrames(*engine, 30);
    EXPECT_TRUE(coins(*engine).empty());  // nothing while the box is closed

    engine->find("Canvas/Box")->setActive(true);
    stepFrames(*engine, 3);  // 0.05 s: the first coin is off
    auto first = coins(*engine);
    ASSERT_EQ(first.size(), 1u);
    const glm::vec2 box{100, 100}, counter{980, 1820};
    EXPECT_LT(glm::distance(centre(first[0]), box), 150.0f);

    stepFrames(*engine, 12);  // 0.25 s: all three in the air, the first further on
    auto mid = coins(*engine);
    ASSERT_EQ(mid.size(), 3u);
    EXPECT_LT(glm::distance(centre(mid[0]), counter), glm::distance(centre(mid[2]), counter));

    stepFrames(*engine, 18);  // 0.55 s: the first has landed
    EXPECT_EQ(coins(*engine).size(), 2u);
    stepFrames(*engine, 30);
    EXPECT_TRUE(coins(*engine).empty());
}

// A claim panel already up, its coins watching the balance they fly to.
constexpr const char* kWatching =
    R"({"name": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Balance", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
        "anchoredPosition": [200, -150], "sizeDelta": [300, 100]}, {"type": "Text", "text": ""}]},
    {"name": "Days", "components": [{"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [700, 800]},
      {"type": "UiFlyTo", "target": "Canvas/Balance", "watch": "Canvas/Balance", "sprite": "coin", "count": 2,
       "duration": 0.3, "stagger": 0.05}]}
  ]}]})";

TEST(UiFlyTo, WatchingABalanceCoinsFlyOnEachRiseOnly) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types, RAILBLADE_ASSET_DIR);
    ASSERT_TRUE(addSceneText(*engine, kWatching));
    engine->setTimeScale(0.0f);
    Text* balance = engine->find("Canvas/Balance")->getComponent<Text>();
    struct Step {
        const char* text;
        bool flies;
    };
    // The first number written into an empty label, a spend and a change to the same number are no pay.
    const Step steps[] = {{"420", false}, {"470", true}, {"300", false}, {"300", false}, {"380", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        balance->setText(step.text);
        stepFrames(*engine, 3);
        EXPECT_EQ(coins(*engine).size() > 0, step.flies);
        stepFrames(*engine, 30);  // every coin landed
        EXPECT_TRUE(coins(*engine).empty());
    }
}

}  // namespace
}  // namespace rb::test
