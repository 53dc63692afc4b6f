// The decision of each bot level on a table of situations: before the flop,
// on the flop, the turn and the river, with 2 and with 6 seats still in, each
// facing a bet and checked to. Besides the mean, each run reports the p99 and
// the slowest single decision (goal: mean under 50 us, p99 under 1 ms, none
// above 12 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "bots/bot_rule.h"
#include "bots/level_bot.h"

namespace {

constexpr int kBigBlind = 200;

// A hand at this street with this many seats in: random cards, the blinds, an
// open and calls before the flop, then on the acting street a bet to face
// (or nothing, every other view).
std::vector<SeatView> Situations(int street, int live, int count) {
    std::vector<SeatView> views;
    BotRandom random(static_cast<std::uint64_t>(street * 10 + live));
    for (int n = 0; n < count; ++n) {
        std::array<int, 52> deck{};
        for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
        for (int i = 0; i < 52; ++i)
            std::swap(deck[static_cast<std::size_t>(i)],
                      deck[static_cast<std::size_t>(i + random.Below(52 - i))]);
        SeatView v;
        v.seatCount = 6;
        v.seat = 0;
        v.dealer = 5;
        v.smallBlindSeat = 0;
        v.bigBlindSeat = 1;
        v.bigBlind = kBigBlind;
        v.street = street;
        v.hole = {Card::FromId(deck[0]), Card::FromId(deck[1])};
        const int boardCount = street == 0 ? 0 : street + 2;
        for (int i = 0; i < boardCount; ++i)
            v.board[static_cast<std::size_t>(i)] =
                Card::FromId(deck[static_cast<std::size_t>(2 + i)]);
        v.boardCount = boardCount;
        const int pot = street == 0 ? 3 * kBigBlind / 2 + 600 : 600 * live;
        for (int i = 0; i < 6; ++i) {
            SeatView::Seat& s = v.seats[static_cast<std::size_t>(i)];
            s.dealt = true;
            s.folded = i >= live;
            s.chips = 20000;
            s.totalBet = street == 0 ? 0 : 600;
        }
        v.actions = {{0, 0, kBigBlind / 2, false}, {1, 0, kBigBlind, false}};
        if (street == 0) {
            v.actions.push_back({2, 0, 600, false});
            for (int i = 3; i < 6; ++i) v.actions.push_back({i, 0, 0, i >= live});
            v.seats[0].bet = kBigBlind / 2;
            v.seats[2].bet = 600;
        }
        const bool facing = n % 2 == 0;
        if (street > 0 && facing) {
            v.actions.push_back({1, street, 400, false});
            v.seats[1].bet = 400;
        }
        v.pot = pot + (street > 0 && facing ? 400 : 0);
        v.toCall = street == 0 ? 600 - kBigBlind / 2 : facing ? 400 : 0;
        v.minRaise = v.toCall + (street == 0 ? 400 : std::max(kBigBlind, v.toCall));
        v.maxRaise = v.toCall + v.seats[0].chips;
        v.classic = {
            v.toCall,       v.minRaise,       v.maxRaise, 3000, v.hole[0].rank, v.hole[1].rank,
            v.seats[0].bet, v.seats[0].chips, v.pot,      2,    street,         3000};
        views.push_back(v);
    }
    return views;
}

void Decide(benchmark::State& state) {
    const auto level = static_cast<BotLevel>(state.range(0));
    const int street = static_cast<int>(state.range(1));
    const int live = static_cast<int>(state.range(2));
    const std::vector<SeatView> views = Situations(street, live, 64);
    PrepareLevelBots();  // the tables, built once per process as the table's scene does
    const OpponentModel model;
    BotRandom random(7);
    std::vector<double> micros;
    std::size_t i = 0;
    for (auto _ : state) {
        const SeatView& v = views[i++ % views.size()];
        const auto start = std::chrono::steady_clock::now();
        if (level == BotLevel::Classic) {
            benchmark::DoNotOptimize(DecideBotMove(v.classic, random.Below(1000)));
        } else {
            benchmark::DoNotOptimize(DecideLevelMove(v, level, model, random));
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p99 us"] =
            micros[static_cast<std::size_t>(static_cast<double>(micros.size() - 1) * 0.99)];
        state.counters["max us"] = micros.back();
    }
}

// Level (0 Classic, 1 Solid, 2 Sharp), street (0 pre-flop .. 3 river), seats still in.
BENCHMARK(Decide)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}, {2, 6}})
    ->ArgNames({"level", "street", "live"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
