/*
 * Runs the same checks over four host-backed UI components and follows the messages between them
 * and the recording host. A component asks the host when it is enabled, the answer comes back as a
 * message addressed to the object by name, and the text "-1" hides that object. The table supplies
 * the type and method names, place() builds a scene from them, and the tests read the recorded
 * host calls and the engine log. Two tests at the end use the plain fixture, for the label text
 * and for scenes that must be refused.
 */
#include <gtest/gtest.h>

#include "host/EmailManager.h"
#include "host/HostFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

using Args = std::vector<std::vector<std::string>>;

// The strings are turned into std::string and the click name is also dereferenced, so an absent
// click must be "" and not null. That empty name selects the label branch in the click tests.
struct Feature {
    const char* type;
    const char* request;  // host method asked on enable
    const char* answer;   // the method the host answers
    const char* click;    // host method of a click; "" for the e-mail label
};
const Feature kFeatures[] = {
    {"EmailManager", "SetEmail", "setEmail", ""},
    {"MoreGameManager", "SetMoreGame", "setMoreGame", "MoreGame"},
    {"PolicyManager", "SetPolicy", "setPolicy", "Policy"},
    {"ZhuxiaoManager", "SetZhuxiao", "setZhuxiao", "Zhuxiao"},
};

// HostFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HostInfoTest : public HostFixture, public ::testing::WithParamInterface<Feature> {
  protected:
    // "Menu/Element" with the feature's behaviour, a Button and, for the e-mail, the label child.
    GameObject& place(const std::string& extraFields = "") {
        const Feature& f = GetParam();
        const bool email = std::string(f.type) == "EmailManager";
        // EmailNum is a required reference, so the e-mail scene needs both this field and the
        // Label child it points to. The other types get neither.
        const std::string label = email ? R"(, "EmailNum": "Menu/Element/Label")" : "";
        const std::string children =
            email ? R"(, "children": [{"name": "Label", "components": [{"type": "Text", "text": "scene"}]}])"
                  : "";
        // extraFields lands inside the component's braces, right after the type or label field, so
        // it must begin with a comma.
        EXPECT_TRUE(addSceneText(*engine, R"({"name": "T", "objects": [{"name": "Menu", "children": [
            {"name": "Element", "components": [{"type": "Button"}, {"type": ")" +
                                              std::string(f.type) + "\"" + label + extraFields + "}]" +
                                              children + "}]}]}"));
        return *engine->find("Menu/Element");
    }
    // Goes through inactive first, so that switching on is a real change and enables the
    // components again.
    void cycle(GameObject& go) {
        go.setActive(false);
        go.setActive(true);
    }
};

TEST_P(HostInfoTest, EachEnableAsksTheHostWithTheObjectNameTheAnswerMethodAndTestValue) {
    const Feature& f = GetParam();
    GameObject& go = place(R"(, "TestValue": "probe 7")");
    cycle(go);
    // One row comes from place() bringing the scene to life, the other from cycle(). The first
    // argument is the object's own name, not its path "Menu/Element".
    EXPECT_EQ(host->callsOf(f.request),
              (Args{{"Element", f.answer, "probe 7"}, {"Element", f.answer, "probe 7"}}));
    EXPECT_TRUE(newLog().empty());  // nothing is logged before a host call
}

TEST_P(HostInfoTest, TheAnswerMinusOneHidesTheElementWithItsName) {
    const Feature& f = GetParam();
    GameObject& go = place();
    hostSends("Element", f.answer, "-1");
    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(newLog(), (std::vector<std::string>{std::string("隐藏Element")}));
    EXPECT_EQ(host->callsOf(f.request).size(), 1u);  // hidden: nothing asks again until reactivated
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(host->callsOf(f.request).size(), 1u);
}

TEST_P(HostInfoTest, AnyOtherAnswerKeepsTheElement) {
    const Feature& f = GetParam();
    GameObject& go = place();
    hostSends("Element", f.answer, "1");
    // The trailing space makes this a different text: only the exact "-1" hides, with no trimming
    // or parsing as a number.
    hostSends("Element", f.answer, "-1 ");
    EXPECT_TRUE(go.activeSelf());
    EXPECT_TRUE(newLog().empty());
}

TEST_P(HostInfoTest, ClicksCallTheHostOncePerClickAfterReenables) {
    const Feature& f = GetParam();
    GameObject& go = place();
    // With the enable in place() this makes three, hence the three requests expected below. Had
    // every enable added another click listener, one click would call the host three times.
    cycle(go);
    cycle(go);
    auto* button = go.getComponent<Button>();
    if (std::string(f.click).empty()) {
        EXPECT_FALSE(button->enabled());  // the label's button is switched off on every enable
        button->setEnabled(true);
        cycle(go);
        EXPECT_FALSE(button->enabled());
        return;
    }
    button->OnPointerClick({});
    // Args{{}} holds one empty row, meaning one call without arguments; an empty Args would mean
    // no call.
    EXPECT_EQ(host->callsOf(f.click), (Args{{}}));
    EXPECT_EQ(host->callsOf(f.request).size(), 3u);
}

TEST_P(HostInfoTest, AHostWithoutTheMethodsLeavesTheElementAsItIs) {
    const Feature& f = GetParam();
    // Both failures are set up before place(), because the request goes out while the scene is
    // being enabled.
    host->setMissing(f.request);
    if (*f.click) host->setThrows(f.click);
    GameObject& go = place();
    if (*f.click) go.getComponent<Button>()->OnPointerClick({});
    engine->step(1.0f / 60.0f);
    EXPECT_TRUE(go.activeSelf());
    EXPECT_TRUE(newLog().empty());
}

// The type becomes the test name's suffix, so it must be unique in the table and made of
// characters a test name allows.
INSTANTIATE_TEST_SUITE_P(Features, HostInfoTest, ::testing::ValuesIn(kFeatures),
                         [](const auto& p) { return std::string(p.param.type); });

// The object has no Button here, so this also shows that EmailManager works without one.
TEST_F(HostFixture, TheEmailLabelShowsTheAnswerAtTheMailDomain) {
    ASSERT_TRUE(addSceneText(*engine, R"({"name": "T", "objects": [{"name": "Email",
        "components": [{"type": "EmailManager", "EmailNum": "Email/Label"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "scene text"}]}]}]})"));
    auto* label = engine->find("Email/Label")->getComponent<Text>();
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(label->text(), "scene text");  // no answer yet: the scene's text stays
    hostSends("Email", "setEmail", "kefu");
    EXPECT_EQ(label->text(), "客服邮箱：kefu@mail.example.org");
    hostSends("Email", "setEmail", "help");  // a later answer overwrites it
    EXPECT_EQ(label->text(), "客服邮箱：help@mail.example.org");
}

TEST_F(HostFixture, SceneRequirementsOfTheInformationElements) {
    const std::pair<const char*, const char*> faults[] = {
        {R"({"type": "PolicyManager"})", "PolicyManager: needs a Button on its object"},
        {R"({"type": "MoreGameManager"})", "MoreGameManager: needs a Button on its object"},
        {R"({"type": "ZhuxiaoManager"})", "ZhuxiaoManager: needs a Button on its object"},
        {R"({"type": "EmailManager"})", "EmailManager: EmailNum: missing required reference"},
    };
    for (const auto& [component, fragment] : faults) {
        // The fault is returned as text in the result, so one engine can serve all the cases in
        // turn.
        const auto built = engine->scenes().buildSceneFromText(
            "bad",
            std::string(R"({"name": "B", "objects": [{"name": "E", "components": [)") + component + "]}]}");
        EXPECT_NE(built.error.find(fragment), std::string::npos) << built.error;
    }
}

}  // namespace
}  // namespace rb::test
