// The whole table headless: sequences, seats, card views, hints and
// statistics, with game time fast-forwarded; six seats, seat 0 on the bot rule.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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
// Before unsynced frame commits, measured the same way: each Set its own synced transaction cost
// about 190 us a Set, 4-5 Sets a hand (about 850 us a hand); one synced transaction per frame
// 0.9-16 ms a hand over BM_TableHands/25, depending on how busy the disk is. After: 70-110 us.
BENCHMARK(BM_TableHandsStored)->Arg(25)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
