// A process killed at any moment loses no write the store had reported in the file, tears no batch or group
// of writes apart, and keeps them in order, a new file's set-up included. A child writes in a loop and
// reports through a pipe each write that returned with how many of them the store's writer had put in the
// file by then; the parent kills it at a random moment and checks that the file holds the first k writes,
// whole, for some k from the last number reported in the file to the last write made.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/StoredValue.h"
#include "platform/store/TempDir.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/KillChild.h"
#include "support/TestFiles.h"

namespace rb {
namespace {

using Model = std::map<std::string, StoredValue>;

const char* const kKeys[] = {
    "Level", "Money", "LastDay", "OpenSkin 3", "GeneratedLevel 17", "金币", "x'); DROP TABLE entries;--",
    "big",
};

// One write: a key and its new value, or nothing for a deletion.
struct Write {
    std::string key;
    std::optional<StoredValue> value;
};

// What the child does in one go: a single write, a batch of writes committed together (a level line), or a
// group of single writes held and committed together (a first launch). The same seed gives the same steps.
struct Step {
    enum class Kind { Single, Batch, Group };
    std::vector<Write> writes;
    Kind kind = Kind::Single;
};

class Writes {
  public:
    explicit Writes(std::uint32_t seed) : rng_(seed) {}

    Step next() {
        Step step;
        const std::size_t kind = pick(8);
        step.kind = kind < 2 ? Step::Kind::Batch : kind == 2 ? Step::Kind::Group : Step::Kind::Single;
        const bool many = step.kind != Step::Kind::Single;
        const std::size_t count = many ? 1 + pick(45) : 1;
        for (std::size_t i = 0; i < count; ++i) step.writes.push_back(nextWrite(many));
        return step;
    }

  private:
    Write nextWrite(bool batch) {
        // Batches also write keys of their own, so that a torn batch shows as keys of two generations.
        const std::string key = batch && pick(2) == 0 ? "GeneratedLevel " + std::to_string(pick(41))
                                                      : std::string(kKeys[pick(std::size(kKeys))]);
        Write w{key, std::nullopt};
        switch (pick(7)) {
            case 0:
                break;  // delete
            case 1:
            case 2:
                w.value = StoredValue{static_cast<int>(rng_())};
                break;
            case 3:
            case 4:
                w.value = StoredValue{std::bit_cast<float>(static_cast<std::uint32_t>(rng_()))};
                break;
            default: {
                // Up to a few pages long, so some values overflow onto pages of their own.
                std::string text(pick(6000), '\0');
                for (char& c : text) c = static_cast<char>(' ' + pick(95));
                if (pick(2) == 0) text += "进度";
                w.value = StoredValue{std::move(text)};
            }
        }
        return w;
    }

    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    std::mt19937 rng_;
};

void performOne(ValueStore& store, const Write& w) {
    if (w.value) {
        writeValue(store, w.key, *w.value);
    } else {
        store.deleteKey(w.key);
    }
}

void perform(ValueStore& store, const Step& step) {
    if (step.kind == Step::Kind::Group) {
        store.beginGroup();
        for (const Write& w : step.writes) performOne(store, w);
        store.commitGroup();
        return;
    }
    if (step.kind == Step::Kind::Batch) {
        StoreBatch batch;
        for (const Write& w : step.writes) {
            if (!w.value) {
                batch.deleteKey(w.key);
            } else if (const int* i = std::get_if<int>(&*w.value)) {
                batch.setInt(w.key, *i);
            } else if (const float* f = std::get_if<float>(&*w.value)) {
                batch.setFloat(w.key, *f);
            } else {
                batch.setString(w.key, std::get<std::string>(*w.value));
            }
        }
        store.commit(batch);
        return;
    }
    performOne(store, step.writes.front());
}

void record(Model& model, const Step& step) {
    for (const Write& w : step.writes) {
        if (w.value) {
            model[w.key] = *w.value;
        } else {
            model.erase(w.key);
        }
    }
}

bool sameValue(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

bool storeMatches(const ValueStore& store, const Model& model) {
    std::vector<std::string> keys;
    for (const auto& entry : model) keys.push_back(entry.first);
    if (store.keys() != keys) return false;
    for (const auto& [key, value] : model) {
        const std::optional<StoredValue> stored = readValue(store, key);
        if (!stored || !sameValue(*stored, value)) return false;
    }
    return true;
}

// Child exit codes (a child that is killed has none).
constexpr int kOpenFailed = 3;
constexpr int kWriteFailed = 4;
constexpr int kPipeFailed = 5;

// One report: write `index` returned, and the first `durable` writes were in the file then.
struct Report {
    std::uint32_t index;
    std::uint32_t durable;
};

[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, std::uint32_t seed, int reportFd) {
    Log log{Log::Echo::Silent};
    std::unique_ptr<SqliteStore> store = SqliteStore::open(file, log);
    if (!store->isPersistent() || !log.all().empty()) _exit(kOpenFailed);
    Writes writes(seed);
    for (std::uint32_t i = 0;; ++i) {
        perform(*store, writes.next());
        store->afterFrame();
        if (!log.all().empty()) _exit(kWriteFailed);
        const Report report{i, static_cast<std::uint32_t>(store->durableWrites())};
        if (write(reportFd, &report, sizeof report) != static_cast<ssize_t>(sizeof report))
            _exit(kPipeFailed);
    }
}

struct Reported {
    std::uint32_t returned = 0;  // writes that returned
    std::uint32_t durable = 0;   // of them, the first that many were in the file
};

// Runs one child for up to `runFor` and kills it; returns what it reported.
Reported runAndKill(const std::filesystem::path& file, std::uint32_t seed, std::chrono::microseconds runFor) {
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        writeUntilKilled(file, seed, fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        ADD_FAILURE() << "fork failed";
        return {};
    }

    Reported reported;
    // False on timeout or when the child's end is closed.
    auto readReport = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        Report report{};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        if (read(fds[0], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) return false;
        EXPECT_EQ(report.index, reported.returned) << "reports out of order";
        EXPECT_GE(report.durable, reported.durable) << "the file went back";
        EXPECT_LE(report.durable, report.index + 1) << "more in the file than was written";
        ++reported.returned;
        reported.durable = report.durable;
        return true;
    };
    const auto deadline = std::chrono::steady_clock::now() + runFor;
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readReport(static_cast<int>(left.count()))) break;
    }
    EXPECT_TRUE(killAndReap(pid));
    // Reports already in the pipe were sent before the kill: they count.
    while (readReport(0)) {
    }
    close(fds[0]);
    return reported;
}

void killRepeatedly(int kills) {
    const std::uint32_t seed = killRunSeed();
    SCOPED_TRACE("RAILBLADE_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    test::TempDir dir;
    const std::filesystem::path file = dir / "store.db";
    Model model;                  // what the file must hold
    std::uint64_t confirmed = 0;  // writes reported in the file, over all rounds
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // Now and then a new file, so that kills also land while one is set up and settled.
        if (round % 5 == 0) {
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
            model.clear();
        }
        const std::uint32_t childSeed = static_cast<std::uint32_t>(rng());
        // Mostly mid-stream, sometimes while the child is still opening (and recovering) the file.
        const std::chrono::microseconds runFor(rng() % 8 == 0 ? rng() % 3000 : rng() % 60000);
        const Reported reported = runAndKill(file, childSeed, runFor);
        confirmed += reported.durable;

        Log log{Log::Echo::Silent};
        std::unique_ptr<SqliteStore> store = SqliteStore::open(file, log);
        ASSERT_TRUE(log.all().empty()) << log.all()[0];
        // The file holds the first k writes for some k from the number last reported in the file to the
        // write under way at the kill (one past those that returned), each whole.
        Writes writes(childSeed);
        Model after = model;
        bool found = false;
        for (std::uint32_t k = 0; k <= reported.returned + 1 && !found; ++k) {
            if (k > 0) record(after, writes.next());
            found = k >= reported.durable && storeMatches(*store, after);
        }
        ASSERT_TRUE(found) << reported.returned << " writes returned, " << reported.durable
                           << " of them reported in the file before the kill";
        model = std::move(after);
    }
    // The rounds did write: the check above is not vacuous.
    EXPECT_GT(confirmed, static_cast<std::uint64_t>(kills));
}

TEST(SqliteStoreKill, NoReturnedWriteIsLost) {
    killRepeatedly(20);
}

TEST(SqliteStoreKill, NoReturnedWriteIsLostOverAThousandKills) {
    if (!longTestsEnabled()) {
        GTEST_SKIP() << "1,000 kills take about a minute; run with RAILBLADE_LONG_TESTS=1";
    }
    killRepeatedly(1000);
}

}  // namespace
}  // namespace rb
