/*
 * Checks the wallet's balance together with its three outlets: the saved "Money" value, the
 * Wallet.onChanged event and the on-screen label. All scenes in a test share one engine, so a
 * balance saved in one can be read in the next. Events are drained as they are counted, so each
 * count covers only what happened since the last drain.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "economy/MoneyUI.h"
#include "economy/Wallet.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// tests/fixtures/screens: "Shop" and "Next", each with a wallet and a balance label.
class WalletTest : public ::testing::Test {
  protected:
    // Creates the engine on the first call only; a later call loads another scene over the same
    // store. Events raised while loading are thrown away so that tests count from zero.
    void open(const std::string& scene = "Shop") {
        if (!engine) {
            engine = makeEngine(gameTypes(), fixtureDir() / "screens");
            engine->setEventCapture(true);
        }
        ASSERT_EQ(engine->loadSceneNow(scene), std::nullopt);
        engine->step(0.02f);
        engine->takeEvents();
    }
    Wallet& wallet() { return *Wallet::singleton; }
    std::string label(const char* path = "Canvas/Coins") {
        return engine->find(path)->getComponent<Text>()->text();
    }
    // Counting also empties the queue. Tests call it as a bare statement to discard events from
    // their own setup.
    int changes() {
        int n = 0;
        for (const auto& e : engine->takeEvents()) n += e.name == "Wallet.onChanged";
        return n;
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(WalletTest, FirstLaunchSavesZeroAndTheLabelShowsIt) {
    open();
    EXPECT_TRUE(engine->store().hasKey("Money"));
    EXPECT_EQ(engine->store().getFloat("Money", -1.0f), 0.0f);
    EXPECT_EQ(label(), "0");
    wallet().Add(70);
    EXPECT_EQ(label(), "70");
    wallet().Add(0.5f);
    EXPECT_EQ(label(), "70.5");
}

TEST_F(WalletTest, RefusedAmountsChangeNothingRaiseNothingAndWriteNothing) {
    open();
    wallet().Add(100);
    changes();
    struct Case {
        const char* what;
        bool add;
        float value;
    };
    // NaN makes every ordered comparison false, so a refusal written only as value <= 0 or value >
    // balance would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c :
         {Case{"Add(0)", true, 0.0f}, Case{"Add(-5)", true, -5.0f}, Case{"Add(NaN)", true, nan},
          Case{"Get(-1)", false, -1.0f}, Case{"Get(100.5)", false, 100.5f}, Case{"Get(NaN)", false, nan}}) {
        // A stray value in the store shows whether the wallet wrote it.
        engine->store().setFloat("Money", 999.0f);
        // Get reports refusal through its result. For Add, the unchanged balance, event count and
        // store are the evidence.
        if (c.add) {
            wallet().Add(c.value);
        } else {
            EXPECT_FALSE(wallet().Get(c.value)) << c.what;
        }
        EXPECT_EQ(wallet().count(), 100.0f) << c.what;
        EXPECT_EQ(changes(), 0) << c.what;
        EXPECT_EQ(engine->store().getFloat("Money"), 999.0f) << c.what;
    }
}

TEST_F(WalletTest, GetZeroAndGetAllSucceedRaiseAndSave) {
    open();
    wallet().Add(40);
    changes();
    engine->store().setFloat("Money", 999.0f);
    // Zero is a valid amount for Get although Add refuses it. It leaves 40 in the wallet but still
    // raises one event and saves, replacing the stray 999.
    EXPECT_TRUE(wallet().Get(0));
    EXPECT_EQ(wallet().count(), 40.0f);
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(engine->store().getFloat("Money"), 40.0f);
    EXPECT_TRUE(wallet().Get(40));
    EXPECT_EQ(wallet().count(), 0.0f);
    EXPECT_EQ(engine->store().getFloat("Money"), 0.0f);
    EXPECT_EQ(label(), "0");
}

TEST_F(WalletTest, ASecondWalletRemovesItselfAndTheNextSceneReadsTheSavedBalance) {
    open();
    wallet().Add(25);
    Wallet* first = &wallet();
    GameObject& extra = engine->createObject("Extra");
    // The newcomer must give way: its whole object disappears, while the singleton and its balance
    // of 25 stay untouched.
    extra.addComponent<Wallet>();
    engine->step(0.02f);
    EXPECT_EQ(engine->find("Extra"), nullptr);
    EXPECT_EQ(Wallet::singleton.get(), first);
    EXPECT_EQ(wallet().count(), 25.0f);

    // Loading replaces the scene and its wallet, so `first` must not be used from here on. The new
    // wallet takes over the singleton and reads 25 from the store.
    open("Next");
    EXPECT_NE(Wallet::singleton.get(), nullptr);
    EXPECT_EQ(wallet().count(), 25.0f);
    EXPECT_EQ(label(), "25");
}

TEST_F(WalletTest, ADisabledLabelKeepsTheOldBalanceUntilEnabledAndChangedAgain) {
    open();
    auto* money = engine->find("Canvas/Coins")->getComponent<MoneyUI>();
    money->setEnabled(false);
    wallet().Add(70);
    EXPECT_EQ(label(), "0");
    // Enabling does not refresh the text. The next change writes the full balance, 70 + 5 = 75,
    // not just the amount added.
    money->setEnabled(true);
    EXPECT_EQ(label(), "0");
    wallet().Add(5);
    EXPECT_EQ(label(), "75");
}

}  // namespace
}  // namespace rb::test
