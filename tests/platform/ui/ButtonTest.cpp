/*
 * Checks buttons from the scene file to the screen: how listeners named in a scene are bound,
 * called, copied and reported when they fail, and how a button looks and reacts under the pointer.
 * The scene tests load fixture scenes and tap or invoke a button, then read the Counter component
 * its listeners act on, or the log. The look tests build a small tree in code and compare the draw
 * commands collected before, during and after a press. The last test builds scenes from text to
 * check how an image finds its sprite.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/scene/SceneLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCollector.h"
#include "platform/ui/UiTestTree.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class ButtonScene : public ::testing::Test {
  protected:
    // The engine is made from types, so types must stay declared before engine in the class. The
    // folder passed here is where loadSceneNow finds the scenes.
    ButtonScene() : types(uiTestTypes()), engine(makeEngine(types, fixtureDir() / "ui")) {}
    // Press and release are both reported before the single step, after which the click must have
    // been handled.
    void tap(glm::vec2 at) {
        engine->pointer().pointerEvent(at.x, at.y, true);
        engine->pointer().pointerEvent(at.x, at.y, false);
        engine->step(1.0f / 60.0f);
    }
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

TEST_F(ButtonScene, SceneBoundListenersRunInFileOrderThenCodeListeners) {
    ASSERT_EQ(engine->loadSceneNow("Bound"), std::nullopt);
    auto* counter = engine->find("Canvas/Menu")->getComponent<Counter>();
    auto* button = engine->find("Canvas/Menu/Start")->getComponent<Button>();
    std::vector<std::string> seen;
    // Records the counter's state at the moment it runs: 1 bump + 5 added gives 6 only if both
    // scene-bound listeners ran first.
    button->addListener([&] { seen.push_back("code:" + std::to_string(counter->bumps + counter->added)); });

    tap({150, 150});
    EXPECT_EQ(counter->bumps, 1);
    EXPECT_EQ(counter->added, 5);
    EXPECT_EQ(seen, std::vector<std::string>{"code:6"});  // after both scene-bound ones

    button->setInteractable(false);
    tap({150, 150});
    EXPECT_EQ(counter->bumps, 1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ButtonScene, ListenerWhoseOperationRefusesItsArgumentsIsLoggedAndTheRestStillRun) {
    ASSERT_EQ(engine->loadSceneNow("Bound"), std::nullopt);
    // Drops what loading logged, so that the next takeNew() returns only lines caused by the tap.
    engine->log().takeNew();
    tap({450, 150});
    auto* counter = engine->find("Canvas/Menu")->getComponent<Counter>();
    EXPECT_EQ(counter->added, 0);
    // The refused Add leaves added at 0, while Bump on the same button still ran.
    EXPECT_EQ(counter->bumps, 1);
    const auto lines = engine->log().takeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Canvas/Menu/Broken"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Add takes one integer"), std::string::npos) << lines[0];
}

TEST_F(ButtonScene, CopiedButtonCallsTheCopyOfItsTarget) {
    ASSERT_EQ(engine->loadSceneNow("Bound"), std::nullopt);
    GameObject& menu = *engine->find("Canvas/Menu");
    GameObject& copy = engine->instantiate(menu, menu.parent());
    copy.setName("MenuCopy");
    // invoke() runs the listeners directly, without the pointer. The copied button must reach the
    // Counter inside the copy; a target kept from the original would bump menu instead.
    copy.findChild("Start")->getComponent<Button>()->invoke();
    EXPECT_EQ(copy.getComponent<Counter>()->bumps, 1);
    EXPECT_EQ(menu.getComponent<Counter>()->bumps, 0);
}

TEST_F(ButtonScene, ListenerTargetGoneIsLogged) {
    ASSERT_EQ(engine->loadSceneNow("Bound"), std::nullopt);
    auto* button = engine->find("Canvas/Menu/Start")->getComponent<Button>();
    GameObject& holder = engine->createObject("Holder");
    // Moves the button out of Menu so that it survives when Menu, which holds the Counter it
    // calls, is destroyed. The button pointer stays valid for the same reason.
    engine->find("Canvas/Menu/Start")->setParent(&holder);
    engine->destroy(*engine->find("Canvas/Menu"));
    engine->step(0.016f);
    engine->log().takeNew();
    button->invoke();
    const auto lines = engine->log().takeNew();
    // One line for each of the button's two scene-bound listeners: the first failure doesn't stop
    // the second.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Counter.Bump: the target is gone"), std::string::npos) << lines[0];
}

// A scene that must not load, and a piece of text its error must contain.
struct BadBinding {
    const char* scene;
    const char* fragment;
};

class BadBindings : public ButtonScene, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindings, FailTheLoadNamingTheButtonField) {
    const auto error = engine->loadSceneNow(GetParam().scene);
    ASSERT_TRUE(error.has_value());
    // The error has to lead to the place to mend: the scene file, the object's path, the component
    // and the field.
    EXPECT_NE(error->find(std::string(GetParam().scene) + ".json: Canvas/Menu/Start: Button: onClick"),
              std::string::npos)
        << *error;
    EXPECT_NE(error->find(GetParam().fragment), std::string::npos) << *error;
}

// The scene name also becomes the test's name, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BadBindings,
    ::testing::Values(BadBinding{"BadMethod", "\"Counter\" has no registered operation \"Explode\""},
                      BadBinding{"BadTarget", "listener target \"Canvas/Nowhere\" is a missing object"},
                      BadBinding{"BadComponent", "listener target \"Canvas\" has no Counter"},
                      BadBinding{"BadEntry", "listener needs \"method\""},
                      BadBinding{"UnknownKey", "unknown key \"methd\""}),
    [](const auto& p) { return std::string(p.param.scene); });

// Drawn colour of the first image command of the frame (the button's own).
glm::vec4 drawnColor(const Engine& engine) {
    // at() and std::get throw if the command is absent or is not an image, so a changed drawing
    // order fails the test instead of reading a wrong colour.
    std::vector<UiCommand> out;
    UiCollector::collect(engine, out);
    return std::get<UiImage>(out.at(1)).color;
}

TEST(ButtonLook, PressedWhileHeldDisabledWhenNotInteractableAndAClickNeedsTheReleaseOnIt) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types);
    UiTree ui{*engine};
    GameObject& canvas = ui.canvas("Canvas");
    ui.area(canvas, "Back", {0, 0}, {1080, 1920});
    GameObject& go = ui.area(canvas, "Start", {100, 100}, {200, 100});
    auto& button = go.addComponent<Button>();
    GameObject& label = ui.box(go, "Label", {0, 0}, {200, 100});
    label.addComponent<Image>().setColor({0, 1, 0, 1});
    int clicks = 0;
    button.addListener([&] { ++clicks; });
    // Taken before any press, as the reference for the looks below.
    const glm::vec4 normal = drawnColor(*engine);

    engine->pointer().pointerEvent(150, 150, true);
    engine->step(1.0f / 60.0f);
    EXPECT_TRUE(button.pressed());
    EXPECT_LT(drawnColor(*engine).x, normal.x);
    std::vector<UiCommand> held;
    UiCollector::collect(*engine, held);
    // 200 units of a canvas 1080 wide, turned into screen pixels: on a screen 540 wide the label
    // would measure 100 at rest. Anything less means that the press shrank the child along with
    // its button.
    EXPECT_LT(std::get<UiImage>(held.at(2)).rect.w,
              200.0f * static_cast<float>(engine->screenSize().x) / 1080.0f);  // shrunk
    EXPECT_LT(std::get<UiImage>(held.at(2)).color.y, 1.0f);                    // children share the look

    // Dragged off and released elsewhere: no click, the look comes back.
    engine->pointer().pointerEvent(900, 1500, false);
    engine->step(1.0f / 60.0f);
    EXPECT_FALSE(button.pressed());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(drawnColor(*engine), normal);

    engine->pointer().pointerEvent(150, 150, true);
    // The release lies away from the press but still on the button, and that counts as a click.
    engine->pointer().pointerEvent(160, 140, false);
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);

    button.setInteractable(false);
    // The disabled look shows in the alpha channel, the pressed one above in the red.
    EXPECT_LT(drawnColor(*engine).w, normal.w);
}

TEST(SpriteField, NamesAPictureOfTheSheetOrFailsTheLoad) {
    TypeRegistry types = uiTestTypes();
    auto engine = makeEngine(types, RAILBLADE_ASSET_DIR);
    // The %s is filled in below, so the good and the bad scene differ only in the sprite's name.
    const char* scene = R"({"name": "S", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Icon", "components": [{"type": "Image", "sprite": "%s", "imageType": "Sliced"}]}]}]})";
    char good[512], bad[512];
    std::snprintf(good, sizeof good, scene, "panel");
    std::snprintf(bad, sizeof bad, scene, "no_such_picture");
    SceneLibrary::Built built = engine->scenes().buildSceneFromText("good", good);
    // Here success is an empty error text, unlike loadSceneNow(), which returns nullopt.
    ASSERT_EQ(built.error, "");
    const Image* image = built.roots.at(0)->child(0).getComponent<Image>();
    ASSERT_NE(image->sprite().sprite, nullptr);
    EXPECT_TRUE(image->sprite().sprite->sliced());
    EXPECT_EQ(image->type(), ImageType::Sliced);
    // Replaces the first result, so image must not be used from here on.
    built = engine->scenes().buildSceneFromText("bad", bad);
    EXPECT_NE(built.error.find("no sprite \"no_such_picture\""), std::string::npos) << built.error;
    EXPECT_NE(built.error.find("Canvas/Icon"), std::string::npos) << built.error;
}

}  // namespace
}  // namespace rb::test
