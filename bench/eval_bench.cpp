#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "eval/equity.h"
#include "eval/hand_rank.h"
#include "eval/hand_tables.h"
#include "eval/rank_hand.h"

namespace {

const std::vector<Card>& Deck() {
    static const std::vector<Card> deck = [] {
        std::vector<Card> d;
        for (int id = 0; id < 52; ++id) d.push_back(Card{id % 13, id / 13, nullptr, nullptr});
        return d;
    }();
    return deck;
}

using Hand = std::array<uint8_t, 5>;

const std::vector<Hand>& EnumeratedHands() {
    static const std::vector<Hand> hands = [] {
        std::vector<Hand> h;
        h.reserve(2598960);
        for (uint8_t a = 0; a < 52; ++a)
            for (uint8_t b = a + 1; b < 52; ++b)
                for (uint8_t c = b + 1; c < 52; ++c)
                    for (uint8_t d = c + 1; d < 52; ++d)
                        for (uint8_t e = d + 1; e < 52; ++e) h.push_back({a, b, c, d, e});
        return h;
    }();
    return hands;
}

const std::vector<Hand>& ShuffledHands() {
    static const std::vector<Hand> hands = [] {
        std::vector<Hand> h = EnumeratedHands();
        std::shuffle(h.begin(), h.end(), std::mt19937(12345));
        return h;
    }();
    return hands;
}

// The plain method for comparison: a sorted map from key to class.
const std::map<int32_t, int32_t>& KeyMap() {
    static const std::map<int32_t, int32_t> map = [] {
        std::map<int32_t, int32_t> m;
        for (const HandClassEntry& e : BuildHandClassList())
            m.emplace_hint(m.end(), e.key, e.handClass);
        return m;
    }();
    return map;
}

template <class Lookup>
void RunHands(benchmark::State& state, const std::vector<Hand>& hands, Lookup lookup) {
    const std::vector<Card>& deck = Deck();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const Hand& h : hands)
            sum += lookup(deck[h[0]], deck[h[1]], deck[h[2]], deck[h[3]], deck[h[4]]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hands.size()));
}

auto Ours() {
    return [eval = HandRank()](const Card& a, const Card& b, const Card& c, const Card& d,
                               const Card& e) { return eval.GetRank(a, b, c, d, e); };
}

auto SortedMap() {
    return [&map = KeyMap()](const Card& a, const Card& b, const Card& c, const Card& d,
                             const Card& e) {
        return map.find(HandRank::GetKey(a, b, c, d, e))->second;
    };
}

void BM_GetRankEnumerated(benchmark::State& state) {
    RunHands(state, EnumeratedHands(), Ours());
}
void BM_GetRankShuffled(benchmark::State& state) {
    RunHands(state, ShuffledHands(), Ours());
}
void BM_SortedMapEnumerated(benchmark::State& state) {
    RunHands(state, EnumeratedHands(), SortedMap());
}
void BM_SortedMapShuffled(benchmark::State& state) {
    RunHands(state, ShuffledHands(), SortedMap());
}

BENCHMARK(BM_GetRankEnumerated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetRankShuffled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedMapEnumerated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortedMapShuffled)->Unit(benchmark::kMillisecond);

struct BenchCardView {
    CardRef card;
    const CardRef& GetCard() const { return card; }
};

struct BenchSeat {
    std::array<BenchCardView*, 2> cards{};
    int32_t rank = INT32_MAX;
    std::array<BenchCardView*, 5> best{};

    int32_t GetRank() const { return rank; }
    void SetRank(int32_t value, BenchCardView* const* bestCards) {
        rank = value;
        if (bestCards != nullptr) std::copy(bestCards, bestCards + 5, best.begin());
    }
};

constexpr int kSeats = 9;

// A full table: nine seats' hole cards and the board, each seat already
// ranked on the streets before the measured one.
struct Table {
    std::array<BenchCardView, 2 * kSeats + 5> views;
    BenchCardView* community[5];
    std::array<BenchSeat, kSeats> seats;
    std::array<BenchSeat, kSeats> before;
    int32_t communityRank = INT32_MAX;
};

std::vector<std::unique_ptr<Table>> Tables(int stage) {
    const HandRank eval;
    std::vector<CardRef> deck;
    for (const Card& c : Deck()) deck.push_back(std::make_shared<const Card>(c));
    std::mt19937 rng(99);
    std::vector<std::unique_ptr<Table>> tables;
    for (int t = 0; t < 1024; ++t) {
        auto table = std::make_unique<Table>();
        std::shuffle(deck.begin(), deck.end(), rng);
        for (size_t i = 0; i < table->views.size(); ++i) table->views[i].card = deck[i];
        for (int i = 0; i < 5; ++i) table->community[i] = &table->views[2 * kSeats + i];
        const auto& c = table->community;
        table->communityRank =
            eval.GetRank(*c[0]->card, *c[1]->card, *c[2]->card, *c[3]->card, *c[4]->card);
        for (int s = 0; s < kSeats; ++s) {
            BenchSeat& seat = table->seats[s];
            seat.cards = {&table->views[2 * s], &table->views[2 * s + 1]};
            for (int st = 0; st < stage; ++st)
                RankHand(eval, st, seat, table->community, table->communityRank);
        }
        table->before = table->seats;
        tables.push_back(std::move(table));
    }
    return tables;
}

void BM_RankHand(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    const HandRank eval;
    std::vector<std::unique_ptr<Table>> tables = Tables(stage);
    size_t next = 0;
    for (auto _ : state) {
        Table& table = *tables[next];
        next = (next + 1) % tables.size();
        table.seats = table.before;
        for (BenchSeat& seat : table.seats)
            RankHand(eval, stage, seat, table.community, table.communityRank);
        benchmark::DoNotOptimize(table.seats);
    }
    state.SetLabel(stage == 1 ? "flop, 9 seats" : stage == 2 ? "turn, 9 seats" : "river, 9 seats");
}
BENCHMARK(BM_RankHand)->Arg(1)->Arg(2)->Arg(3);

void BM_BuildTables(benchmark::State& state) {
    auto tables = std::make_unique<HandTables>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tables->Build());
        benchmark::ClobberMemory();
    }
    state.counters["table_bytes"] = sizeof(HandTables);
    state.SetLabel("class list and lookup tables");
}
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMicrosecond);

void BM_ConstructEvaluator(benchmark::State& state) {
    for (auto _ : state) {
        HandRank eval;
        benchmark::DoNotOptimize(eval);
    }
}
BENCHMARK(BM_ConstructEvaluator);

}  // namespace

BENCHMARK_MAIN();

// The exact odds of one street as the replay screen counts them: two hands
// before the flop (1,712,304 boards), three on the flop, six on the turn.
void BM_EquityStreet(benchmark::State& state) {
    static const std::vector<std::array<int, 2>> kHands = {{12, 25}, {11, 24}, {3, 4}, {40, 41}, {20, 33}, {7, 47}};
    const int players = static_cast<int>(state.range(0));
    const int known = static_cast<int>(state.range(1));
    const std::vector<std::array<int, 2>> holes(kHands.begin(), kHands.begin() + players);
    std::vector<int> out{0, 14, 28, 42, 50};
    out.resize(static_cast<std::size_t>(known));
    for (auto _ : state) {
        const equity::Counts c = equity::Count(holes, out);
        benchmark::DoNotOptimize(c.boards);
    }
}
BENCHMARK(BM_EquityStreet)->Args({2, 0})->Args({6, 0})->Args({3, 3})->Args({6, 4})->Unit(benchmark::kMillisecond);
