// The whole table headless: sequences, seats, card views, hints and
// statistics, with game time fast-forwarded; six seats, seat 0 on the bot rule.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "table/match_driver.h"

namespace {

// Plays hands for the benchmark's loop; a match that ends is replaced by a
// fresh one with the next seed, untimed.
void PlayHands(benchmark::State& state, MatchConfig config) {
    std::uint64_t seed = 1;
    config.frameTime = static_cast<float>(state.range(0)) / 100.f;
    config.checkCards = false;  // the tests' invariant, not the table's work
    auto driver = std::make_unique<MatchDriver>(config);
    long hands = 0;
    for (auto _ : state) {
        if (driver->over()) {
            state.PauseTiming();
            driver.reset();
            config.seed = ++seed;
            driver = std::make_unique<MatchDriver>(config);
            state.ResumeTiming();
        }
        hands += driver->Play(1);
    }
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
    state.counters["us/hand"] = benchmark::Counter(
        static_cast<double>(hands), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TableHands(benchmark::State& state) {
    PlayHands(state, {});
}

// The same with the real settings file (one unsynced transaction per frame):
// the store's cost per hand is the difference of us/hand to BM_TableHands/25.
void BM_TableHandsStored(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("acehigh-table-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    MatchConfig config;
    config.storePath = (dir / "settings.db").string();
    PlayHands(state, config);
    std::filesystem::remove_all(dir);
}

// Frame time in hundredths of a second: 4 s makes every wait one frame; 0.25 s is closer to play.
// Before the frame caches (each frame's list built anew, parents walked for every
// active-in-hierarchy check, world positions walked to the root for every card), built from the
// same sources side by side on the 15-core build machine (release): 14,100-14,900 hands/s at 4 s
// frames and 3,500-5,900 at 0.25 s; after them 26,300-28,100 and 15,900-16,900.
// With the action pills, side-pot line, hint lines and hand records the table
// added, 6,000-7,900 at 0.25 s: every pill, turn marker or bet shown or hidden
// rebuilt the frame's list, the driver's card check ran each frame, and every
// world-cache read called the library memcmp. With the list kept for subtrees
// without frame hooks, the check off here and the compare inline: 10,600-12,600
// on the same machine under load from other jobs (7,700-8,800 in its busiest runs).
BENCHMARK(BM_TableHands)->Arg(400)->Arg(25)->Unit(benchmark::kMicrosecond)->UseRealTime();
// Before unsynced frame commits, measured the same way: each Set its own synced transaction cost
// about 190 us a Set, 4-5 Sets a hand (about 850 us a hand); one synced transaction per frame
// 0.9-16 ms a hand over BM_TableHands/25, depending on how busy the disk is. After: 70-110 us.
BENCHMARK(BM_TableHandsStored)->Arg(25)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
