/*
 * Sends JSON command lines to a driver over a small UI scene and checks both the answer and which
 * buttons really fired. The fixture hooks a listener onto three buttons, and each listener appends
 * its button's name to one shared list, so a test can tell a click that was merely answered from
 * one that arrived. The click command works within the call itself, while the pointer command only
 * sets input that later step commands consume.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/Driver.h"
#include "app/Session.h"
#include "app/UiCommands.h"
#include "platform/ui/Button.h"
#include "support/DriverFixture.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

using Json = nlohmann::json;

// A driver over the UI fixture scenes (start scene: Driver), with the UI commands added.
class UiCommandsTest : public DriverFixture {
  protected:
    // The driver has to start first, since the buttons are looked up in the session it creates.
    // The listeners keep the bare name pointer, which stays valid because it points at a string
    // literal.
    UiCommandsTest() {
        Options o;
        o.seed = 1;
        o.assets = fixtureDir() / "ui";
        startDriver(o, DriverCommands::Ui, "ui.db");
        for (const char* name : {"Start", "Covered", "Locked"}) {
            auto* b = session->engine().find(std::string("Canvas/Menu/") + name)->getComponent<Button>();
            b->addListener([this, name] { clicks.push_back(name); });
        }
    }
    // An answer that is not valid JSON makes the parse throw, which fails the test.
    Json ask(const std::string& line) { return Json::parse(driver->handle(line)); }
    Json click(const std::string& path) { return ask(Json{{"cmd", "click"}, {"path", path}}.dump()); }

    // Names in the order the listeners ran. Nothing clears it within a test, so later checks count
    // earlier clicks too.
    std::vector<std::string> clicks;
};

TEST_F(UiCommandsTest, ClickHitsTheObjectAtItsCentreAtOnce) {
    const std::uint64_t frame = session->engine().time().frameCount;
    const Json a = click("Canvas/Menu/Start");
    EXPECT_EQ(a["ok"], true) << a;
    EXPECT_EQ(a["hit"], "Canvas/Menu/Start/Label");  // the label on top passes it up to the button
    EXPECT_EQ(a["position"], Json::array({250.0, 175.0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Start"});
    EXPECT_EQ(session->engine().time().frameCount, frame);  // no frame stepped

    // Clicking the label itself reaches the same button.
    EXPECT_EQ(click("Canvas/Menu/Start/Label")["ok"], true);
    // One entry from the click on the button, one from the click on its label.
    EXPECT_EQ(clicks.size(), 2u);
}

// A path to click and the pieces of text that must all occur in the error; the wording around them
// is free.
struct ClickFault {
    const char* path;
    std::vector<std::string> fragments;
};

class ClickFaults : public UiCommandsTest, public ::testing::WithParamInterface<ClickFault> {};

TEST_P(ClickFaults, AnswerWithAnErrorAndCallNothing) {
    const Json a = click(GetParam().path);
    EXPECT_EQ(a["ok"], false);
    const std::string e = a["error"].get<std::string>();
    for (const auto& f : GetParam().fragments)
        EXPECT_NE(e.find(f), std::string::npos) << e << "\nlacks: " << f;
    EXPECT_TRUE(clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ClickFaults,
    ::testing::Values(ClickFault{"Canvas/Menu/Hidden", {"\"Canvas/Menu/Hidden\" is inactive"}},
                      ClickFault{"Canvas/Menu/Covered", {"is not hit", "\"Canvas/Menu/Blocker\" is on top"}},
                      ClickFault{"Canvas/Menu/Title", {"\"Canvas/Menu/Title\" is not clickable"}},
                      ClickFault{"Canvas/Menu/Locked", {"not clickable", "is not interactable"}},
                      ClickFault{"Canvas/Menu/Nowhere", {"no object at \"Canvas/Menu/Nowhere\""}}),
    [](const auto& p) {
        // Test names may not hold slashes, so "Canvas/Menu/Hidden" becomes "Hidden".
        std::string n = p.param.path;
        return n.substr(n.rfind('/') + 1);
    });

TEST_F(UiCommandsTest, ClickErrorsFollowTheSceneAsItChanges) {
    GameObject& blocker = *session->engine().find("Canvas/Menu/Blocker");
    blocker.setActive(false);
    EXPECT_EQ(click("Canvas/Menu/Covered")["ok"], true);
    blocker.setActive(true);
    // Start's own flag is untouched: an inactive parent is enough to refuse the click.
    session->engine().find("Canvas/Menu")->setActive(false);
    EXPECT_NE(click("Canvas/Menu/Start")["error"].get<std::string>().find("is inactive"), std::string::npos);
    EXPECT_EQ(clicks, std::vector<std::string>{"Covered"});
}

TEST_F(UiCommandsTest, PointerCommandFeedsTheFollowingFrames) {
    EXPECT_EQ(ask(R"({"cmd":"pointer","x":250,"y":175,"down":true})")["ok"], true);
    // A reference, so the checks below see the state after each step.
    const Pointer& p = session->engine().pointer();
    EXPECT_FALSE(p.held());  // not before the next frame
    ask(R"({"cmd":"step"})");
    EXPECT_TRUE(p.downThisFrame());
    EXPECT_EQ(p.position(), glm::vec2(250, 175));
    ask(R"({"cmd":"step"})");
    EXPECT_FALSE(p.downThisFrame());
    EXPECT_TRUE(p.held());
    EXPECT_TRUE(clicks.empty());
    ask(R"({"cmd":"pointer","x":260,"y":180,"down":false})");
    ask(R"({"cmd":"step"})");
    EXPECT_EQ(clicks, std::vector<std::string>{"Start"});  // released over the pressed button

    // In turn: no "down", a string for "x", no "x", and a click without a path.
    for (const char* bad :
         {R"({"cmd":"pointer","x":1,"y":2})", R"({"cmd":"pointer","x":"1","y":2,"down":true})",
          R"({"cmd":"pointer","y":2,"down":false})", R"({"cmd":"click"})"}) {
        const Json a = ask(bad);
        EXPECT_EQ(a["ok"], false) << bad;
        EXPECT_TRUE(a["error"].is_string()) << bad;
    }
}

TEST_F(UiCommandsTest, FindReportsLabelTextAndImageFill) {
    Json a = ask(R"({"cmd":"find","path":"Canvas/Menu/Title"})");
    EXPECT_EQ(a["text"], "关卡 1");
    EXPECT_FALSE(a.contains("fill"));
    a = ask(R"({"cmd":"find","path":"Canvas/Menu/Bar"})");
    // 0.25 is exact in binary, so plain equality holds.
    EXPECT_EQ(a["fill"], 0.25);
    EXPECT_FALSE(a.contains("text"));
    EXPECT_EQ(ask(R"({"cmd":"find","path":"Canvas/Menu/Locked"})")["interactable"], false);
}

}  // namespace
}  // namespace rb::test
