// Store write and read latency against raw SQLite with the same settings: WAL journal, synchronous=FULL,
// one autocommit statement (one transaction) per write, statements prepared once. A store write is timed
// until it is in the file (the call, then waitUntilWritten: its writer thread's transaction and sync). Each
// iteration runs a block of store calls and a block of raw calls, the block order alternating, and times
// every call: both see the same disk over the run, and each call follows a call of its own kind (a sync right
// after another file's sync costs differently). The reported time is the store's mean; the counters give
// median and p99 of both, in microseconds, and their ratios.
//
// The files go in RAILBLADE_BENCH_DIR, else the system temp folder: put it on the disk you mean to measure.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchDir.h"
#include "platform/log/Log.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using rb::bench::benchDir;

constexpr int kKeys = 64;
const std::string kDate = "2026-12-23 01:58:00";

// The baseline: what a hand-written SQLite key-value table with the same guarantees costs.
class RawSqlite {
  public:
    explicit RawSqlite(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
        sqlite3_busy_timeout(db_, 1000);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                     "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO kv VALUES (?1, ?2)", -1, SQLITE_PREPARE_PERSISTENT,
                           &put_, nullptr);
        sqlite3_prepare_v3(db_, "SELECT value FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &get_,
                           nullptr);
    }
    ~RawSqlite() {
        sqlite3_finalize(put_);
        sqlite3_finalize(get_);
        sqlite3_close(db_);
    }
    RawSqlite(const RawSqlite&) = delete;
    RawSqlite& operator=(const RawSqlite&) = delete;

    void setInt(const std::string& key, int value) {
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(put_, 2, value);
        step(put_);
    }
    void setText(const std::string& key, const std::string& value) {
        sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(put_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        step(put_);
    }
    int getInt(const std::string& key) {
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int v = sqlite3_step(get_) == SQLITE_ROW ? sqlite3_column_int(get_, 0) : 0;
        sqlite3_reset(get_);
        return v;
    }
    std::string getText(const std::string& key) {
        sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string v;
        if (sqlite3_step(get_) == SQLITE_ROW) {
            v.assign(reinterpret_cast<const char*>(sqlite3_column_text(get_, 0)),
                     static_cast<std::size_t>(sqlite3_column_bytes(get_, 0)));
        }
        sqlite3_reset(get_);
        return v;
    }

  private:
    static void step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) std::abort();
        sqlite3_reset(s);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
};

struct Pair {
    fs::path dir = benchDir();
    rb::Log log{rb::Log::Echo::ToStderr};
    std::unique_ptr<rb::SqliteStore> store = rb::SqliteStore::open(dir / "store.db", log);
    RawSqlite raw{dir / "raw.db"};
    std::vector<std::string> keys;

    Pair() {
        for (int i = 0; i < kKeys; ++i) {
            keys.push_back("GeneratedLevel " + std::to_string(i));
            store->setInt(keys.back(), i);
            store->setString("text " + keys.back(), kDate);
            raw.setInt(keys.back(), i);
            raw.setText("text " + keys.back(), kDate);
        }
    }
    ~Pair() {
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

double percentile(std::vector<double>& v, double p) {
    const auto at = static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + at, v.end());
    return v[static_cast<std::size_t>(at)];
}

constexpr int kBlock = 32;

template <typename Op>
double timeBlock(Op& op, int first, std::vector<double>& samples) {
    double total = 0.0;
    for (int n = first; n < first + kBlock; ++n) {
        const auto t0 = Clock::now();
        op(n);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        samples.push_back(us);
        total += us;
    }
    return total;
}

template <typename StoreOp, typename RawOp>
void paired(benchmark::State& state, StoreOp storeOp, RawOp rawOp) {
    std::vector<double> storeUs;
    std::vector<double> rawUs;
    int iteration = 0;
    for (auto _ : state) {
        const int first = iteration * kBlock;
        double storeTotal = 0.0;
        if (iteration % 2 == 0) {
            storeTotal = timeBlock(storeOp, first, storeUs);
            timeBlock(rawOp, first, rawUs);
        } else {
            timeBlock(rawOp, first, rawUs);
            storeTotal = timeBlock(storeOp, first, storeUs);
        }
        state.SetIterationTime(storeTotal / kBlock * 1e-6);
        ++iteration;
    }
    const double sMed = percentile(storeUs, 0.5);
    const double rMed = percentile(rawUs, 0.5);
    const double sP99 = percentile(storeUs, 0.99);
    const double rP99 = percentile(rawUs, 0.99);
    state.counters["store_med_us"] = sMed;
    state.counters["raw_med_us"] = rMed;
    state.counters["med_ratio"] = sMed / rMed;
    state.counters["store_p99_us"] = sP99;
    state.counters["raw_p99_us"] = rP99;
    state.counters["p99_ratio"] = sP99 / rP99;
}

// A new value each time: SQLite skips the sync of an update that changes no byte.
// The key a loop's i-th step uses (the keys are reused round and round).
const std::string& keyAt(const std::vector<std::string>& keys, int i) {
    return keys[static_cast<std::size_t>(i % kKeys)];
}

std::string dateText(int n) {
    return "2026-12-23 01:58:" + std::to_string(10000 + n);
}

void WriteInt(benchmark::State& state) {
    Pair p;
    paired(
        state,
        [&](int i) {
            p.store->setInt(keyAt(p.keys, i), i);
            p.store->waitUntilWritten();
        },
        [&](int i) { p.raw.setInt(keyAt(p.keys, i), i); });
}

void WriteText(benchmark::State& state) {
    Pair p;
    paired(
        state,
        [&](int i) {
            p.store->setString(keyAt(p.keys, i), dateText(i));
            p.store->waitUntilWritten();
        },
        [&](int i) { p.raw.setText(keyAt(p.keys, i), dateText(i)); });
}

void ReadInt(benchmark::State& state) {
    Pair p;
    paired(
        state, [&](int i) { benchmark::DoNotOptimize(p.store->getInt(keyAt(p.keys, i))); },
        [&](int i) { benchmark::DoNotOptimize(p.raw.getInt(keyAt(p.keys, i))); });
}

void ReadText(benchmark::State& state) {
    Pair p;
    std::vector<std::string> textKeys;
    for (const std::string& k : p.keys) textKeys.push_back("text " + k);
    paired(
        state, [&](int i) { benchmark::DoNotOptimize(p.store->getString(keyAt(textKeys, i))); },
        [&](int i) { benchmark::DoNotOptimize(p.raw.getText(keyAt(textKeys, i))); });
}

// Iterations are blocks of kBlock calls of each kind.
BENCHMARK(WriteInt)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteText)->UseManualTime()->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadInt)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadText)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
