// The whole table headless: sequences, seats, card views, hints and
// statistics, with game time fast-forwarded; six seats, seat 0 on the bot rule.
#include <benchmark/benchmark.h>

#include <memory>

#include "table/match_driver.h"

namespace {

void BM_TableHands(benchmark::State& state) {
    std::uint64_t seed = 1;
    MatchConfig config;
    config.frameTime = static_cast<float>(state.range(0)) / 100.f;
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
}
// Frame time in hundredths of a second: 4 s makes every wait one frame; 0.25 s is closer to play.
BENCHMARK(BM_TableHands)->Arg(400)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
