// The game played on a store file by the bot, levels won and lost and the screens after them: no sync of the
// file is made on the game's thread, from the store's opening to its closing. The store's writer makes
// them all. Written on the game's thread, as a store can be told to, the same play syncs there: the count
// sees them.
#include <gtest/gtest.h>

#include <memory>

#include "app/AutoplayBot.h"
#include "app/Session.h"
#include "platform/scene/Engine.h"
#include "platform/store/FaultVfs.h"
#include "platform/store/TempDir.h"
#include "support/BotOnFile.h"

namespace rb::test {
namespace {

struct Syncs {
    int onGameThread = 0;
    int all = 0;
};

Syncs playOnFile(bool writerThread, int frames) {
    TempDir dir;
    FaultVfs vfs;  // before the game: its store closes first
    {
        Session session(botOnFile(dir / "store.db", writerThread));
        session.engine().log().setEcho(Log::Echo::Silent);
        EXPECT_EQ(session.start(), std::nullopt);
        AutoplayBot bot(session.engine());
        for (int f = 0; f < frames; ++f) {
            bot.beforeFrame();
            session.frame();
        }
        EXPECT_GT(session.engine().store().getInt("Level", 1), 1) << "no level was won";
    }
    return {vfs.syncsOnOwnThread(), vfs.syncs()};
}

TEST(StoreSyncs, NoneOnTheGameThreadWhileItPlays) {
    const Syncs threaded = playOnFile(true, 3000);
    EXPECT_EQ(threaded.onGameThread, 0);
    EXPECT_GT(threaded.all, 3);  // the first launch, the levels' writes, the last checkpoint

    const Syncs inline_ = playOnFile(false, 3000);
    EXPECT_GT(inline_.onGameThread, 3);
    EXPECT_EQ(inline_.onGameThread, inline_.all);
}

}  // namespace
}  // namespace rb::test
