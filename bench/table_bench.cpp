// The whole table headless: sequences, seats, card views, hints and
// statistics, with game time fast-forwarded; six seats, seat 0 on the bot rule.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs.h"
#include "table/match_driver.h"

namespace {

// Hands a run plays (about a second), five runs reported as their mean and median.
constexpr benchmark::IterationCount kHandsPerRun = 20000;

// Hands per second of the same table before the frame caches, on the 15-core
// build machine (release), at 4 s and at 0.25 s frames. Shown beside every
// run with the ratio to it, so the speed-up reads in one run.
double FiledHandsPerSecond(std::int64_t frameHundredths) {
    return frameHundredths == 25 ? 4400 : 14300;
}

struct Played {
    long hands = 0;
    double seconds = 0;  // playing them, without the untimed match changes
};

// Plays hands for the benchmark's loop; a match that ends is replaced by a
// fresh one with the next seed, untimed. Each run plays the same hands (a fixed
// count from the same seeds), so runs differ only by the machine.
Played PlayHands(benchmark::State& state, MatchConfig config) {
    std::uint64_t seed = 1;
    config.frameTime = static_cast<float>(state.range(0)) / 100.f;
    config.checkCards = false;  // the tests' invariant, not the table's work
    auto driver = std::make_unique<MatchDriver>(config);
    Played played;
    for (auto _ : state) {
        if (driver->over()) {
            state.PauseTiming();
            driver.reset();
            config.seed = ++seed;
            driver = std::make_unique<MatchDriver>(config);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        played.hands += driver->Play(1);
        played.seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto hands = static_cast<double>(played.hands);
    state.counters["hands/s"] = benchmark::Counter(hands, benchmark::Counter::kIsRate);
    state.counters["us/hand"] =
        benchmark::Counter(hands, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    return played;
}

void BM_TableHands(benchmark::State& state) {
    const Played played = PlayHands(state, {});
    const double filed = FiledHandsPerSecond(state.range(0));
    state.counters["filed hands/s"] = filed;
    if (played.seconds > 0)
        state.counters["x filed"] = static_cast<double>(played.hands) / played.seconds / filed;
}

// Frame time in hundredths of a second: 4 s makes every wait one frame; 0.25 s is closer to play.
// Before the frame caches (each frame's list built anew, parents walked for every
// active-in-hierarchy check, world positions walked to the root for every card, every label's
// markup parsed when set, every component called for all three hooks, the sequences' list
// rebuilt in a fresh buffer every frame), on the 15-core build machine (release): 4,400 hands/s
// at 0.25 s frames and 14,300 at 4 s, the figures shown beside each run. Those sources built
// side by side with these on the same machine, under load from other jobs, medians of five runs
// each, taken in turns: at 0.25 s 5,600 hands/s (5,900 with the driver's card check off, as
// here) against 20,000-20,800 now; at 4 s 13,300-14,500 against 30,400-31,000. A quieter
// moment gave 24,400-24,900 at 0.25 s.
BENCHMARK(BM_TableHands)
    ->Arg(400)
    ->Arg(25)
    ->Iterations(kHandsPerRun)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// Each Set its own synced transaction (WAL, synchronous=FULL): the figure
// the store's write-back started from.
class SyncedEachSet : public eng::MemoryStore {
public:
    explicit SyncedEachSet(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; CREATE TABLE IF NOT "
                     "EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3);", -1,
                           &set_, nullptr);
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &del_, nullptr);
    }
    ~SyncedEachSet() override {
        sqlite3_finalize(set_);
        sqlite3_finalize(del_);
        sqlite3_close(db_);
    }
    SyncedEachSet(const SyncedEachSet&) = delete;
    SyncedEachSet& operator=(const SyncedEachSet&) = delete;

    void SetInt(const std::string& key, int value) override {
        MemoryStore::SetInt(key, value);
        sqlite3_bind_int(set_, 3, value);
        Put(key, 0);
    }
    void SetFloat(const std::string& key, float value) override {
        MemoryStore::SetFloat(key, value);
        sqlite3_bind_double(set_, 3, value);
        Put(key, 1);
    }
    void SetString(const std::string& key, const std::string& value) override {
        MemoryStore::SetString(key, value);
        sqlite3_bind_text(set_, 3, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        Put(key, 2);
    }
    void DeleteKey(const std::string& key) override {
        MemoryStore::DeleteKey(key);
        sqlite3_bind_text(del_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        Run(del_);
    }
    void DeleteAll() override {
        MemoryStore::DeleteAll();
        sqlite3_exec(db_, "DELETE FROM prefs;", nullptr, nullptr, nullptr);
    }

private:
    void Put(const std::string& key, int kind) {
        sqlite3_bind_text(set_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(set_, 2, kind);
        Run(set_);
    }
    static void Run(sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
};

// How the table's settings are written, oldest first.
enum class Writes { InMemory, SyncedEachSet, EveryFrame, SavePoints };

// Plays this many hands (on as many matches from seed 1 on as it takes) and
// returns the seconds they took, set-up and tear-down of each match untimed.
double TimeHands(Writes writes, const std::filesystem::path& dir, int hands) {
    MatchConfig config;
    config.frameTime = 0.25f;
    config.checkCards = false;
    const std::string file =
        (dir / ("settings" + std::to_string(static_cast<int>(writes)) + ".db")).string();
    config.setUp = [&](eng::HeadlessApp& app) {
        if (writes == Writes::SyncedEachSet) {
            app.engine().SetStore(std::make_unique<SyncedEachSet>(file));
        } else if (writes != Writes::InMemory) {
            eng::SqliteStoreOptions options;
            if (writes == Writes::EveryFrame) options.holdMs = 0;
            app.engine().SetStore(std::make_unique<eng::SqliteStore>(file, options));
        }
        eng::Prefs::SetInt("TutorialCompleted", 1);
        app.engine().LoadScene("Gameplay");
    };
    double seconds = 0;
    while (hands > 0) {
        MatchDriver driver(config);
        while (hands > 0 && !driver.over()) {
            const auto start = std::chrono::steady_clock::now();
            hands -= std::max(1, driver.Play(1));
            seconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        ++config.seed;
    }
    return seconds;
}

// The store's cost per hand: the same hands (the same seeds) played with the
// values in memory only and with the real settings file written in each way,
// and the difference per hand reported side by side:
// - "synced": each Set its own synced transaction;
// - "frame": the values in memory over the file, one unsynced transaction at
//   the end of every frame that changed something (a hand's snapshot, history
//   and counters change in different frames, so a hand cost several);
// - "hand": the same, written at the table's save points (one a hand) or
//   after the hold, so a hand costs one transaction.
void BM_StoreCostPerHand(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("acehigh-store-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const int hands = static_cast<int>(state.range(0));
    double table = 0, synced = 0, frame = 0, hand = 0;
    for (auto _ : state) {
        table += TimeHands(Writes::InMemory, dir, hands);
        synced += TimeHands(Writes::SyncedEachSet, dir, hands);
        frame += TimeHands(Writes::EveryFrame, dir, hands);
        hand += TimeHands(Writes::SavePoints, dir, hands);
    }
    const double n = static_cast<double>(state.iterations()) * hands;
    const auto us = [n](double seconds) { return seconds / n * 1e6; };
    state.counters["table us/hand"] = us(table);
    state.counters["store synced"] = us(synced - table);
    state.counters["store frame"] = us(frame - table);
    state.counters["store hand"] = us(hand - table);
    state.counters["synced/hand"] = (synced - table) / (hand - table);
    std::filesystem::remove_all(dir);
}

// Each iteration plays 100 hands four ways. On the 15-core build machine
// (release, load average about 9 from other jobs), the store's cost in us a
// hand, over the table's own 76-78: each Set synced 1,370-1,610 (about 190 a
// Set), a transaction every frame 81-84, at the save points 28-30.
// Earlier, measured against BM_TableHands/25: one synced transaction per
// frame 0.9-16 ms a hand, depending on how busy the disk is; unsynced 70-110.
BENCHMARK(BM_StoreCostPerHand)
    ->Arg(100)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
