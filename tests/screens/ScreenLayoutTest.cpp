// The screens as a finger meets them: every button is big enough to hit, and the blocks that are on the
// screen together do not lie over one another, at the three phone shapes.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"
#include "screens/LevelScreens.h"
#include "screens/MainMenuUI.h"

namespace rb::test {
namespace {

struct Shape {
    const char* name;
    glm::ivec2 size;
};
const Shape kShapes[] = {{"9:16", {1080, 1920}}, {"9:19.5", {1080, 2340}}, {"3:4", {1536, 2048}}};

bool takesThePointer(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (dynamic_cast<const PointerClickHandler*>(c.get()) ||
            dynamic_cast<const PointerDownHandler*>(c.get()))
            return true;
    }
    return false;
}

// The widest and tallest raycast target at or under an object: where a finger hits it.
glm::vec2 hitSize(const GameObject& go) {
    glm::vec2 best{0.0f};
    for (const auto& c : go.components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g == nullptr || !g->raycastTarget() || !g->enabled()) continue;
        if (const auto placed = UiLayout::place(go)) best = glm::max(best, {placed->rect.w, placed->rect.h});
    }
    for (std::size_t i = 0; i < go.childCount(); ++i) best = glm::max(best, hitSize(go.child(i)));
    return best;
}

void everyTarget(GameObject& go, const std::string& path,
                 std::vector<std::pair<std::string, GameObject*>>& out) {
    if (takesThePointer(go)) out.emplace_back(path, &go);
    for (std::size_t i = 0; i < go.childCount(); ++i)
        everyTarget(go.child(i), path + "/" + go.child(i).name(), out);
}

using Block = std::vector<std::string>;

class ScreenLayout : public LevelScreens {
  public:
    // For the scenes' set-ups below.
    using LevelScreens::at;
    using LevelScreens::click;
    using LevelScreens::frames;
    using LevelScreens::get;
    using LevelScreens::startRun;

  protected:
    bool overlap(const std::string& a, const std::string& b) {
        const UiRect p = UiLayout::place(at(a))->rect;
        const UiRect q = UiLayout::place(at(b))->rect;
        return p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
    }
    bool within(const std::string& inner, const std::string& outer) {
        const UiRect p = UiLayout::place(at(inner))->rect;
        const UiRect q = UiLayout::place(at(outer))->rect;
        return p.x >= q.x && p.y >= q.y && p.x + p.w <= q.x + q.w && p.y + p.h <= q.y + q.h;
    }
    // Every pair of the shown blocks lies apart; a block is one or more objects (a card and its ribbon).
    void expectApart(const std::vector<Block>& blocks, const std::string& what) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            for (const std::string& p : blocks[i])
                ASSERT_TRUE(shown(p)) << what << ": " << p << " is not shown";
            for (std::size_t j = i + 1; j < blocks.size(); ++j) {
                for (const std::string& p : blocks[i]) {
                    for (const std::string& q : blocks[j])
                        EXPECT_FALSE(overlap(p, q)) << what << ": " << p << " and " << q;
                }
            }
        }
    }
};

// Hidden panels included: each is measured where it lies when shown. 126 px is 48 dp on a 1080-wide phone.
TEST_F(ScreenLayout, EveryButtonTakesTheFingerOverAtLeast48dp) {
    for (const Shape& shape : {kShapes[0], kShapes[1]}) {
        engine->setScreenSize(shape.size);
        std::vector<std::pair<std::string, GameObject*>> targets;
        everyTarget(at("Canvas"), "Canvas", targets);
        ASSERT_GT(targets.size(), 60u);  // the menu, the run, the failure screen, settings and rewards
        for (const auto& [path, go] : targets) {
            const glm::vec2 hit = hitSize(*go);
            EXPECT_GE(hit.x, 126.0f) << shape.name << " " << path;
            EXPECT_GE(hit.y, 126.0f) << shape.name << " " << path;
        }
    }
}

struct Scene {
    const char* what;
    std::function<void(ScreenLayout&)> bringUp;
    std::vector<Block> apart;
};

const std::string M = "Canvas/Menu/";
const std::string H = "Canvas/InGame/Panel/";
const std::string RW = "Canvas/Rewards/";

TEST_F(ScreenLayout, BlocksOnTheScreenTogetherLieApartAtEveryShape) {
    const std::vector<Block> menu = {{M + "Coins"},
                                     {M + "Settings"},
                                     {M + "Shop", M + "Shop/Caption"},
                                     {M + "Sign", M + "Sign/Caption"},
                                     {M + "LevelDisplay"}};
    std::vector<Block> menuWithOffer = menu;
    menuWithOffer.push_back({M + "SkinTry", M + "SkinTry/Header", M + "SkinTry/Close"});
    menuWithOffer.push_back({"Canvas/StartArea/Hint"});
    std::vector<Block> midRun = menu;
    for (const char* hud : {"Level", "Progress", "Back", "Combo"}) midRun.push_back({H + hud});
    midRun.push_back({RW + "KeyBar"});
    midRun.push_back({M + "SkinTry", M + "SkinTry/Header", M + "SkinTry/Close"});
    const auto card = [](const std::string& panel) { return Block{panel + "/Card", panel + "/Card/Header"}; };
    const std::vector<Scene> scenes = {
        {"the menu with its offer", [](ScreenLayout&) {}, menuWithOffer},
        {"a mid-run offer over the in-game display",
         [](ScreenLayout& t) {
             t.startRun();
             t.frames(5);
             t.at(H + "Combo").setActive(true);
             t.at(RW + "KeyBar").setActive(true);  // a key cut a moment ago
             t.get<MainMenuUI>("Canvas/MenuUI").OnShowTrySkin(4);
         },
         midRun},
        {"the shop",
         [](ScreenLayout& t) { t.click(M + "Shop"); },
         {{M + "Coins"}, {M + "Settings"}, card(RW + "Shop")}},
        {"the chest room",
         [](ScreenLayout& t) { t.at(RW + "ChestRoom").setActive(true); },
         {{RW + "ChestRoom/Balance"}, {M + "Settings"}, card(RW + "ChestRoom")}},
        {"the sign-in",
         [](ScreenLayout& t) { t.click(M + "Sign"); },
         {{M + "Coins"}, {M + "Settings"}, card(RW + "Sign")}},
        {"the settings",
         [](ScreenLayout& t) { t.click(M + "Settings"); },
         {{M + "LevelDisplay"}, card("Canvas/SettingsMenu")}},
    };
    for (const Shape& shape : kShapes) {
        for (const Scene& scene : scenes) {
            launch();
            engine->setScreenSize(shape.size);
            leaveHome();
            frames(2);
            scene.bringUp(*this);
            frames(2);
            const std::string what = std::string(shape.name) + ", " + scene.what;
            expectApart(scene.apart, what);
            // A card over the menu hides the start hint whole or leaves it whole, never half.
            const std::string hint = "Canvas/StartArea/Hint";
            if (shown(hint) && scene.apart.back().size() == 2 && overlap(hint, scene.apart.back()[0])) {
                EXPECT_TRUE(within(hint, scene.apart.back()[0])) << what << ": the start hint sticks out";
            }
        }
    }
}

}  // namespace
}  // namespace rb::test
