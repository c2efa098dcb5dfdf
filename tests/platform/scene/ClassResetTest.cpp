#include <gtest/gtest.h>

#include <memory>

#include "platform/events/GameEvent.h"
#include "platform/scene/Behaviour.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Class-wide state of both kinds: a static event, and a counter a type's registration resets.
struct Counted : Behaviour {
    static inline int made = 0;
    static inline StaticEvent<Counted> onMade{"Counted.onMade"};
};

struct Listener {
    void OnMade() {}
};

std::unique_ptr<TypeRegistry> countedTypes(int* resets) {
    auto types = std::make_unique<TypeRegistry>();
    types->add<Counted>("Counted").reset([resets] {
        Counted::made = 0;
        ++*resets;
    });
    return types;
}

// One mechanism resets both kinds when an engine starts and when it goes; a registry that is gone takes
// its resets with it (a reset left behind would run on state that no longer exists).
TEST(ClassReset, AFreshEngineResetsStaticEventsAndRegisteredMembersWhileTheirRegistryLives) {
    int resets = 0;
    auto types = countedTypes(&resets);
    Listener listener;
    Counted::made = 5;
    Counted::onMade.add<&Listener::OnMade>(&listener);
    auto engine = makeEngine(*types);
    EXPECT_EQ(Counted::made, 0);
    EXPECT_EQ(Counted::onMade.size(), 0u);
    EXPECT_EQ(resets, 1);
    engine.reset();
    EXPECT_EQ(resets, 2);

    types.reset();
    TypeRegistry other;
    Counted::made = 3;
    engine = makeEngine(other);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(Counted::made, 3);
}

}  // namespace
}  // namespace rb::test
