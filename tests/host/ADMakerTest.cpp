/*
 * Checks when a component placed in a scene asks the host for an ad, and which method names reach
 * the host. A test builds its scene from JSON text, then enables the object, steps frames or
 * clicks, and compares the names of the recorded host calls in order. Reading the record empties
 * it, so a comparison covers just what happened since the previous read.
 */
#include <gtest/gtest.h>

#include "host/ADMaker.h"
#include "host/HostFixture.h"
#include "platform/ui/Button.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

class ADMakerTest : public HostFixture {
  protected:
    // One object "Maker" carrying an ADMaker with these fields, and a Button when asked.
    ADMaker& place(const std::string& fields, bool withButton) {
        // Both this fragment and `fields` carry their own leading comma, because they are spliced
        // in after an existing JSON value. Either may be empty.
        const std::string button = withButton ? R"(, {"type": "Button"})" : "";
        EXPECT_TRUE(addSceneText(*engine, R"({"name": "T", "objects": [{"name": "Maker", "components": [
            {"type": "ADMaker")" + fields + "}" +
                                              button + "]}]}"));
        return *engine->find("Maker")->getComponent<ADMaker>();
    }
    std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const HostCall& c : host->takeCalls()) {
            EXPECT_TRUE(c.args.empty()) << c.method;
            out.push_back(c.method);
        }
        return out;
    }
    // Switches off and on again with no frame in between, so whatever follows comes from the
    // enable itself and not from a first frame.
    void cycle() {
        GameObject& go = *engine->find("Maker");
        go.setActive(false);
        go.setActive(true);
    }
    // Calls the button's handler directly, so no pointer position or frame is involved. The object
    // must have been placed with a button.
    void click() { engine->find("Maker")->getComponent<Button>()->OnPointerClick({}); }
};

using Calls = std::vector<std::string>;

TEST_F(ADMakerTest, OnEnableRequestsOnEveryEnableTheFirstIncluded) {
    place(R"(, "ShowTime": "OnEnable", "AD": "ShowSign")", false);
    EXPECT_EQ(requests(), (Calls{"ShowSign"}));
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(requests(), Calls{});
    cycle();
    cycle();
    EXPECT_EQ(requests(), (Calls{"ShowSign", "ShowSign"}));
}

TEST_F(ADMakerTest, StartRequestsOnTheFirstFrameOnly) {
    place(R"(, "ShowTime": "Start", "AD": "ShowStart")", false);
    EXPECT_EQ(requests(), Calls{});
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(requests(), (Calls{"ShowStart"}));
    cycle();
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(requests(), Calls{});
}

TEST_F(ADMakerTest, OnClickRequestsThePlacementHeldAtTheClick) {
    // The enumeration is given by number here and by name in the other tests; the loader takes
    // both.
    ADMaker& maker = place(R"(, "ShowTime": 2, "AD": "ShowVideo_ChangeSkin")", true);
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(requests(), Calls{});
    click();
    maker.AD = ADName::ShowWinAndlose;
    click();
    // The listener was attached on creation: changing ShowTime now neither removes it nor adds requests.
    maker.ShowTime = ADMaker::ADShowPoint::Start;
    click();
    EXPECT_EQ(requests(), (Calls{"ShowVideo_ChangeSkin", "ShowWinAndlose", "ShowWinAndlose"}));
    // No callback was stored: a completion runs nothing, and logs only its own line.
    newLog();
    hostSends("ADManager", "Video_CallBack");
    EXPECT_EQ(newLog(), (std::vector<std::string>{"视频回调"}));
}

TEST_F(ADMakerTest, WithoutAButtonOrWithTheDefaultsNothingIsRequested) {
    place(R"(, "ShowTime": "OnClick", "AD": "ShowStart")", false);
    engine->step(1.0f / 60.0f);
    cycle();
    // The new text is added beside the objects already present, so the first one gives up its name
    // to keep the lookup in place() unambiguous.
    engine->find("Maker")->setName("Old");
    place("", true);  // OnEnable, None
    click();
    cycle();
    EXPECT_EQ(requests(), Calls{});
    EXPECT_EQ(objectsNamed("ADManager"), 0);
    EXPECT_TRUE(newLog().empty());
}

TEST_F(ADMakerTest, ValuesOutsideTheEnumerationsFailTheLoad) {
    // Covers a number out of range for each field and an unknown name. These fragments have no
    // leading comma, since the text around them supplies it.
    for (const char* fields : {R"("ShowTime": 7)", R"("AD": 17)", R"("AD": "ShowEverything")"}) {
        const auto built = engine->scenes().buildSceneFromText(
            "bad",
            std::string(R"({"name": "B", "objects": [{"name": "M", "components": [{"type": "ADMaker", )") +
                fields + "}]}]}");
        EXPECT_NE(built.error.find("ADMaker"), std::string::npos) << fields << ": " << built.error;
    }
}

}  // namespace
}  // namespace rb::test
