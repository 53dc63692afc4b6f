/*
 * Times hand ranking with Google Benchmark: five- and seven-card lookups, the staged ranking of a
 * nine-seat table, the building of the lookup tables, and the counting of exact odds. The card
 * lists are function-local statics, built on first use and then shared, so the benchmarks that
 * read the same list can be compared hand for hand. Most five-card runs go through one template
 * that sums a lookup over a whole list and reports hands per second. The reporter passed in by
 * main collects those rates and prints ratios between them after the last run. One benchmark is
 * also a check: it fails if the staged ranking and the seven-card lookup disagree on a hand.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "eval/equity.h"
#include "eval/hand_eval.h"
#include "eval/hand_rank.h"
#include "eval/hand_tables.h"
#include "eval/rank_hand.h"

namespace {

// Position i holds the card with id i, so a hand stored as five ids can index this vector
// directly.
const std::vector<Card>& Deck() {
    static const std::vector<Card> deck = [] {
        std::vector<Card> d;
        for (int id = 0; id < 52; ++id) d.push_back(Card::FromId(id));
        return d;
    }();
    return deck;
}

using Hand = std::array<uint8_t, 5>;

// Each level starts one above the level outside it, so ids ascend within a hand and every
// five-card set appears once. Neighbouring hands mostly differ only in their last card, which
// makes this the order that is kind to caches and branch prediction.
const std::vector<Hand>& EnumeratedHands() {
    static const std::vector<Hand> hands = [] {
        std::vector<Hand> h;
        // 52*51*50*49*48 / 120 = 2,598,960 hands, so the vector never has to grow while it is
        // filled.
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

// The same hands in a scattered order, which removes the likeness between neighbours. The fixed
// seed gives every shuffled benchmark the same sequence, so their rates can be divided by each
// other.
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
        // The hint at the end makes each insertion cheap when keys arrive in ascending order. Out
        // of order the map would still be right, only slower to build; a repeated key would keep
        // its first class.
        for (const HandClassEntry& e : BuildHandClassList())
            m.emplace_hint(m.end(), e.key, e.handClass);
        return m;
    }();
    return map;
}

// One iteration is a pass over the whole list. The lookup is a template parameter rather than a
// std::function, so the compiler can inline it and the loop measures the lookup instead of an
// indirect call.
template <class Lookup>
void RunHands(benchmark::State& state, const std::vector<Hand>& hands, Lookup lookup) {
    const std::vector<Card>& deck = Deck();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const Hand& h : hands)
            sum += lookup(deck[h[0]], deck[h[1]], deck[h[2]], deck[h[3]], deck[h[4]]);
        // Without a use of the sum the compiler could drop the lookups altogether.
        benchmark::DoNotOptimize(sum);
    }
    // Counts hands, not passes: 10 iterations over 2,598,960 hands are 25,989,600 items. This call
    // is also what creates the items_per_second counter that RatioReporter reads.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hands.size()));
}

// The evaluator is built once and lives inside the closure, so its construction stays outside the
// timed loop.
auto Ours() {
    return [eval = HandRank()](const Card& a, const Card& b, const Card& c, const Card& d,
                               const Card& e) { return eval.GetRank(a, b, c, d, e); };
}

// The scoring before card ids: 40-byte card records, the prime product of
// their ranks and the perfect hash of that product.
auto RecordsAndPrimes() {
    return [&t = HandTables::Shared()](const Card& a, const Card& b, const Card& c, const Card& d,
                                       const Card& e) {
        // An XOR is zero only for equal suits, so the OR of the four is zero only when all five
        // match. Cards of one suit have different ranks, so a flush sets five separate bits: ranks
        // 0 to 4 give index 1+2+4+8+16 = 31.
        if (((a.suit ^ b.suit) | (a.suit ^ c.suit) | (a.suit ^ d.suit) | (a.suit ^ e.suit)) == 0)
            return int32_t{t.flush[(1 << a.rank) | (1 << b.rank) | (1 << c.rank) | (1 << d.rank) |
                                   (1 << e.rank)]};
        // Multiplication ignores the order of the cards, and prime factors are unique, so equal
        // products mean the same ranks with the same repeats. That lets pairs and trips share one
        // lookup with no sorting.
        const auto product =
            static_cast<uint32_t>(kRankPrimes[a.rank] * kRankPrimes[b.rank] * kRankPrimes[c.rank] *
                                  kRankPrimes[d.rank] * kRankPrimes[e.rank]);
        return int32_t{t.slotClass[t.SlotOf(product)]};
    };
}

auto SortedMap() {
    return [&map = KeyMap()](const Card& a, const Card& b, const Card& c, const Card& d,
                             const Card& e) {
        // The result is dereferenced without a test for end(), so the map must hold the key of
        // every hand in the list.
        return map.find(HandRank::GetKey(a, b, c, d, e))->second;
    };
}

// The list and the lookup are arguments, so both are ready before RunHands enters the timed loop.
void BM_GetRankEnumerated(benchmark::State& state) {
    RunHands(state, EnumeratedHands(), Ours());
}
void BM_GetRankShuffled(benchmark::State& state) {
    RunHands(state, ShuffledHands(), Ours());
}
void BM_RecordsAndPrimesShuffled(benchmark::State& state) {
    RunHands(state, ShuffledHands(), RecordsAndPrimes());
}

// The inner loop on ids, no card records: what the evaluator does now.
void BM_Rank5IdsShuffled(benchmark::State& state) {
    const HandEval& five = HandEval::Five();
    const std::vector<Hand>& hands = ShuffledHands();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const Hand& h : hands) sum += five.Rank5(h[0], h[1], h[2], h[3], h[4]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hands.size()));
}
BENCHMARK(BM_Rank5IdsShuffled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsAndPrimesShuffled)->Unit(benchmark::kMillisecond);

using Hand7 = std::array<CardId, 7>;

// Deals 2^21 = 2,097,152 hands by shuffling only the first seven places of the deck for each one.
// The seed is fixed, so the direct lookup and the best-of-21 loop rank the same hands.
const std::vector<Hand7>& RandomSevens() {
    static const std::vector<Hand7> hands = [] {
        std::vector<Hand7> h(1 << 21);
        std::mt19937 rng(777);
        std::array<CardId, 52> deck{};
        // Filled once and not reset between hands: swaps keep it a permutation of the 52 ids, so
        // the next deal is just as random from whatever order the last one left.
        for (std::size_t i = 0; i < 52; ++i) deck[i] = static_cast<CardId>(i);
        for (Hand7& hand : h) {
            for (std::size_t i = 0; i < 7; ++i) {
                // Place i draws from places i to 51, never from those already dealt, so a hand
                // cannot repeat a card. For i = 6 the offset runs from 0 to 45.
                std::swap(deck[i],
                          deck[i + std::uniform_int_distribution<std::size_t>(0, 51 - i)(rng)]);
                hand[i] = deck[i];
            }
        }
        return h;
    }();
    return hands;
}

// Random seven-card hands, one lookup each.
void BM_Rank7Random(benchmark::State& state) {
    const HandEval& seven = HandEval::Seven();
    const std::vector<Hand7>& hands = RandomSevens();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const Hand7& h : hands) sum += seven.Rank7(h.data());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hands.size()));
}
BENCHMARK(BM_Rank7Random)->Unit(benchmark::kMillisecond);

// The same hands as the best of their 21 fives, for comparison.
void BM_BestOf21Random(benchmark::State& state) {
    const HandEval& five = HandEval::Five();
    const std::vector<Hand7>& hands = RandomSevens();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const Hand7& h : hands) {
            // Lower ranks are better, so the search starts from the largest value and keeps the
            // minimum.
            int32_t best = INT32_MAX;
            // s0 and s1 are the two cards left out. With s0 < s1 there are 6+5+4+3+2+1 = 21 pairs,
            // and each leaves exactly five cards to fill p.
            for (std::size_t s0 = 0; s0 < 7; ++s0)
                for (std::size_t s1 = s0 + 1; s1 < 7; ++s1) {
                    CardId p[5];
                    int k = 0;
                    for (std::size_t i = 0; i < 7; ++i)
                        if (i != s0 && i != s1) p[k++] = h[i];
                    best = std::min(best, five.Rank5(p[0], p[1], p[2], p[3], p[4]));
                }
            sum += best;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(hands.size()));
}
BENCHMARK(BM_BestOf21Random)->Unit(benchmark::kMillisecond);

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
    std::optional<Card> card;
    const std::optional<Card>& GetCard() const { return card; }
};

struct BenchSeat {
    std::array<BenchCardView*, 2> cards{};
    int32_t rank = INT32_MAX;
    std::array<BenchCardView*, 5> best{};

    int32_t GetRank() const { return rank; }
    // A null bestCards updates the rank and leaves the earlier best five in place; otherwise it
    // must point to at least five entries.
    void SetRank(int32_t value, BenchCardView* const* bestCards) {
        rank = value;
        if (bestCards != nullptr) std::copy(bestCards, bestCards + 5, best.begin());
    }
};

constexpr int kSeats = 9;

// A full table: nine seats' hole cards and the board, each seat already
// ranked on the streets before the measured one.
struct Table {
    // Seat s owns views 2s and 2s+1, and the board takes views 18 to 22. The seats and the board
    // point into this array, so a Table must stay where it was built; a copy would still point at
    // the old views.
    std::array<BenchCardView, 2 * kSeats + 5> views;
    BenchCardView* community[5];
    std::array<BenchSeat, kSeats> seats;
    std::array<BenchSeat, kSeats> before;
    int32_t communityRank = INT32_MAX;
};

// Deals 1024 tables from a fixed seed and ranks every seat through the stages below the given one,
// in order, since each stage starts from the rank the last one left. For stage 2 that means stages
// 0 and 1.
std::vector<std::unique_ptr<Table>> Tables(int stage) {
    const HandRank eval;
    std::vector<Card> deck = Deck();
    std::mt19937 rng(99);
    std::vector<std::unique_ptr<Table>> tables;
    for (int t = 0; t < 1024; ++t) {
        auto table = std::make_unique<Table>();
        std::shuffle(deck.begin(), deck.end(), rng);
        for (size_t i = 0; i < table->views.size(); ++i) table->views[i].card = deck[i];
        for (std::size_t i = 0; i < 5; ++i) table->community[i] = &table->views[2 * kSeats + i];
        const auto& c = table->community;
        table->communityRank =
            eval.GetRank(*c[0]->card, *c[1]->card, *c[2]->card, *c[3]->card, *c[4]->card);
        for (std::size_t s = 0; s < kSeats; ++s) {
            BenchSeat& seat = table->seats[s];
            seat.cards = {&table->views[2 * s], &table->views[2 * s + 1]};
            for (int st = 0; st < stage; ++st)
                RankHand(eval, st, seat, table->community, table->communityRank);
        }
        table->before = table->seats;
        // The vector holds pointers, so growing it does not move the tables and their inner
        // pointers stay valid.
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
        // Ranking overwrites the seats, so they are put back to their state before this stage;
        // otherwise every visit after the first would start from an already ranked seat. The copy
        // is inside the timed loop and counts towards the result.
        table.seats = table.before;
        for (BenchSeat& seat : table.seats)
            RankHand(eval, stage, seat, table.community, table.communityRank);
        benchmark::DoNotOptimize(table.seats);
    }
    state.SetLabel(stage == 1 ? "flop, 9 seats" : stage == 2 ? "turn, 9 seats" : "river, 9 seats");
}
BENCHMARK(BM_RankHand)->Arg(1)->Arg(2)->Arg(3);

// Refers to a card in a shared deck, so dealing another one is a single pointer write. The pointer
// must be set before GetCard is called.
struct DeckView {
    const std::optional<Card>* card = nullptr;
    const std::optional<Card>& GetCard() const { return *card; }
};

// Drops the best five cards, because the exhaustive run compares ranks only.
struct DeckSeat {
    std::array<DeckView*, 2> cards{};
    int32_t rank = INT32_MAX;
    int32_t GetRank() const { return rank; }
    void SetRank(int32_t value, DeckView* const*) { rank = value; }
};

// Every one of the 133,784,560 seven-card sets: the seat ranked street by
// street the way the table does it (the first two cards in the hole) against
// one seven-card lookup. Counts the sets where they differ.
void BM_SevenCardExhaustive(benchmark::State& state) {
    const HandRank eval;
    const HandEval& seven = HandEval::Seven();
    std::vector<std::optional<Card>> deck(Deck().begin(), Deck().end());
    int64_t sets = 0, mismatches = 0;
    for (auto _ : state) {
        std::array<DeckView, 7> views;
        DeckView* community[5] = {&views[2], &views[3], &views[4], &views[5], &views[6]};
        DeckSeat seat;
        seat.cards = {&views[0], &views[1]};
        CardId id[7];
        // Writes the id and the view of a slot together, so both rankings see the same card. Each
        // loop level rewrites only its own slot.
        auto set = [&](std::size_t slot, int card) {
            id[slot] = static_cast<CardId>(card);
            views[slot].card = &deck[static_cast<std::size_t>(card)];
        };
        for (int a = 0; a < 52; ++a) {
            set(0, a);
            for (int b = a + 1; b < 52; ++b) {
                set(1, b);
                for (int c = b + 1; c < 52; ++c) {
                    set(2, c);
                    for (int d = c + 1; d < 52; ++d) {
                        set(3, d);
                        for (int e = d + 1; e < 52; ++e) {
                            set(4, e);
                            for (int f = e + 1; f < 52; ++f) {
                                set(5, f);
                                for (int g = f + 1; g < 52; ++g) {
                                    set(6, g);
                                    // The seat is reused for every set, so the rank of the
                                    // previous one has to be cleared first.
                                    seat.rank = INT32_MAX;
                                    for (int street = 0; street < 3; ++street)
                                        RankHand(eval, street, seat, community, INT32_MAX);
                                    // The board's own rank is worked out only for the last stage;
                                    // the three before it are given INT32_MAX in its place.
                                    const int32_t board =
                                        eval.GetRank(id[2], id[3], id[4], id[5], id[6]);
                                    RankHand(eval, 3, seat, community, board);
                                    mismatches += seat.rank != seven.Rank7(id);
                                    ++sets;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    state.counters["sets"] = static_cast<double>(sets);
    state.counters["mismatches"] = static_cast<double>(mismatches);
    // The count proves that the loops reached every set. It adds up over iterations, so it matches
    // only when there is exactly one, as the registration below fixes.
    if (sets != 133784560 || mismatches != 0)
        state.SkipWithError("seven-card lookup differs from the staged ranking");
}
BENCHMARK(BM_SevenCardExhaustive)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BuildTables(benchmark::State& state) {
    auto tables = std::make_unique<HandTables>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tables->Build());
        // Makes the compiler treat the written tables as read, so filling them cannot be optimised
        // away. The object is allocated once, outside the loop, and rebuilt in place.
        benchmark::ClobberMemory();
    }
    state.counters["table_bytes"] = sizeof(HandTables);
    state.SetLabel("class list and lookup tables");
}
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMicrosecond);

// The id tables: five cards are built with the first evaluator, seven on first use.
void BM_BuildIdTables(benchmark::State& state) {
    auto eval = std::make_unique<HandEval>();
    for (auto _ : state) benchmark::DoNotOptimize(eval->Build(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildIdTables)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

void BM_ConstructEvaluator(benchmark::State& state) {
    for (auto _ : state) {
        HandRank eval;
        benchmark::DoNotOptimize(eval);
    }
}
BENCHMARK(BM_ConstructEvaluator);

// Prints each run as usual and, at the end, the speed-ups within this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the rate of each run under its full name before printing it as usual. Runs without an
    // item count are passed over, and a repeated name keeps its latest rate.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const auto it = r.counters.find("items_per_second");
            if (it != r.counters.end()) rate_[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Prints a's rate over b's, so 40 M/s against 10 M/s reads 4.0x. The line is left out if
        // either benchmark did not run, for instance under a filter. Names must match exactly:
        // giving a benchmark an argument extends its name, and its line would vanish.
        auto ratio = [this](const char* what, const char* a, const char* b) {
            if (rate_.count(a) == 0 || rate_.count(b) == 0) return;
            std::printf("%-44s %6.1fx  (%s / %s)\n", what, rate_[a] / rate_[b], a, b);
        };
        ratio("five-card ids vs sorted map, shuffled", "BM_Rank5IdsShuffled",
              "BM_SortedMapShuffled");
        ratio("five-card records vs sorted map, shuffled", "BM_RecordsAndPrimesShuffled",
              "BM_SortedMapShuffled");
        ratio("GetRank (records, hand string) vs sorted map", "BM_GetRankShuffled",
              "BM_SortedMapShuffled");
        ratio("seven-card lookup vs best of 21", "BM_Rank7Random", "BM_BestOf21Random");
        if (rate_.count("BM_Rank7Random") != 0)
            std::printf("%-44s %6.1f M/s\n", "seven-card random hands",
                        rate_["BM_Rank7Random"] / 1e6);
    }

private:
    std::map<std::string, double> rate_;
};

// The exact odds of one street as the replay screen counts them: two hands
// before the flop (1,712,304 boards), three on the flop, six on the turn.
void BM_EquityStreet(benchmark::State& state) {
    static const std::vector<std::array<int, 2>> kHands = {{12, 25}, {11, 24}, {3, 4},
                                                           {40, 41}, {20, 33}, {7, 47}};
    const int players = static_cast<int>(state.range(0));
    const int known = static_cast<int>(state.range(1));
    // Takes the first hands of the list, so the player count can be at most six.
    const std::vector<std::array<int, 2>> holes(kHands.begin(), kHands.begin() + players);
    // Board cards that occur in none of the hands above; cutting the list to the known count keeps
    // the first ones. With three players and three known cards, 43 cards remain and 903 pairs can
    // complete the board.
    std::vector<int> out{0, 14, 28, 42, 50};
    out.resize(static_cast<std::size_t>(known));
    for (auto _ : state) {
        const equity::Counts c = equity::Count(holes, out);
        benchmark::DoNotOptimize(c.boards);
    }
}
BENCHMARK(BM_EquityStreet)
    ->Args({2, 0})
    ->Args({6, 0})
    ->Args({3, 3})
    ->Args({6, 4})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of using BENCHMARK_MAIN so that the run reports through RatioReporter.
// Initialize comes first because it reads the benchmark flags, such as the filter, from the
// command line.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
