/*
 * Tests how a pot is divided among seats, where a lower rank is the better hand and a folded seat
 * pays in but wins nothing. A table of worked examples pins DividePot's results by hand. A long
 * random run then compares DividePot with Reference, a slow second way to the same answer, and
 * with the pots SplitPots lists. The random run also checks that no chip appears or disappears.
 */
#include "table/settlement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "eval/hand_rank.h"

namespace {

PotShare In(int bet, int rank) {
    return {bet, rank, true};
}
PotShare Out(int bet) {
    return {bet, 0, false};
}

// paid holds one total per seat, in seat order, with unmatched chips counted in. For bets 100, 50
// and 200 with seat 0 best, seat 0 gets 150 + 100 and seat 2 gets its own top 100 back: {250, 0,
// 100}.
struct Example {
    const char* name;
    std::vector<PotShare> seats;
    int firstSeat;
    std::vector<int> paid;
};

TEST(DividePot, PaysTheWorkedExamples) {
    const std::vector<Example> examples = {
        {"one contender takes the folded bets", {In(100, 5), Out(100), Out(20)}, 1, {220, 0, 0}},
        {"clear winner", {In(100, 1), In(100, 2), Out(20)}, 1, {220, 0, 0}},
        {"split: odd chip to the first tied seat after the button",
         {In(15, 3), In(15, 3), Out(5)},
         0,
         {18, 17, 0}},
        {"split: the button decides who gets the odd chip",
         {In(15, 3), In(15, 3), Out(5)},
         1,
         {17, 18, 0}},
        {"side pot", {In(50, 1), In(100, 2), In(100, 3)}, 0, {150, 100, 0}},
        {"unmatched chips go back", {In(100, 1), In(50, 2), In(200, 3)}, 0, {250, 0, 100}},
        {"tie with different contributions", {In(50, 1), In(100, 1), In(100, 2)}, 0, {75, 175, 0}},
        {"folded chips above every contender join the top layer",
         {In(40, 2), Out(90), In(40, 1)},
         0,
         {0, 0, 170}},
        {"a hand no deck deals loses to the weakest real hand",
         {In(100, HandRank::kImpossibleHand), In(100, 7462), Out(30)},
         0,
         {0, 230, 0}},
    };
    for (const Example& e : examples) {
        EXPECT_EQ(DividePot(e.seats, e.firstSeat), e.paid) << e.name;
    }
}

// An independent reference: walk the pot one chip height at a time, group
// heights with the same set of eligible contenders into one layer, and split
// each layer with its odd chips from firstSeat on.
std::vector<int> Reference(const std::vector<PotShare>& seats, int firstSeat) {
    const int n = static_cast<int>(seats.size());
    int top = 0;
    // Folded bets count here too, so heights that only folded chips reach are still walked and
    // paid out.
    for (const PotShare& s : seats) top = std::max(top, s.totalBet);
    std::vector<int> paid(seats.size(), 0);
    // Before the first chip every contender is eligible.
    std::array<bool, 9> group{};
    for (int i = 0; i < n; ++i)
        group[static_cast<std::size_t>(i)] = seats[static_cast<std::size_t>(i)].contender;
    long long chips = 0;
    // Pays the chips gathered so far to the best hands in group and starts a new layer. It needs
    // at least one contender in group, because the number of winners is a divisor.
    auto settle = [&] {
        if (chips == 0) return;
        int best = -1;
        for (int i = 0; i < n; ++i) {
            if (group[static_cast<std::size_t>(i)] &&
                (best < 0 || seats[static_cast<std::size_t>(i)].rank < best)) {
                best = seats[static_cast<std::size_t>(i)].rank;
            }
        }
        int winners[9];
        int count = 0;
        // Walking from firstSeat with wrap-around puts the winners in the order in which they
        // receive odd chips.
        for (int k = 0; k < n; ++k) {
            const int i = (firstSeat + k) % n;
            if (group[static_cast<std::size_t>(i)] &&
                seats[static_cast<std::size_t>(i)].rank == best)
                winners[count++] = i;
        }
        // With 35 chips for two winners the share is 17 and one chip is odd, so the first winner
        // from firstSeat gets 18 and the other 17.
        const long long share = chips / count;
        long long odd = chips % count;
        for (int w = 0; w < count; ++w)
            paid[static_cast<std::size_t>(winners[w])] +=
                static_cast<int>(share + (odd-- > 0 ? 1 : 0));
        chips = 0;
    };
    for (int h = 1; h <= top; ++h) {
        std::array<bool, 9> eligible{};
        bool any = false;
        for (int i = 0; i < n; ++i) {
            const PotShare& s = seats[static_cast<std::size_t>(i)];
            eligible[static_cast<std::size_t>(i)] = s.contender && s.totalBet >= h;
            any = any || eligible[static_cast<std::size_t>(i)];
        }
        // Heights no contender reached belong to the last layer that had one.
        if (any && eligible != group) {
            // Settle before replacing group: the chips gathered so far belong to the contenders of
            // the lower heights.
            settle();
            group = eligible;
        }
        for (const PotShare& s : seats) chips += s.totalBet >= h ? 1 : 0;
    }
    // No later height closes the last layer, so it is paid here.
    settle();
    return paid;
}

TEST(DividePot, MatchesTheLayerReferenceAndThePotsShownOnRandomHands) {
    // The fixed seed gives the same hands in every run, so a reported round number can be
    // replayed.
    std::mt19937 rng(12345);
    for (int round = 0; round < 100000; ++round) {
        // Two to nine seats, the most that Reference's fixed arrays hold.
        const int n = 2 + static_cast<int>(rng() % 8);
        std::vector<PotShare> seats(static_cast<std::size_t>(n));
        int contenders = 0;
        for (PotShare& s : seats) {
            // Small amounts and few hand classes: many all-ins at equal heights and many ties.
            s.totalBet = static_cast<int>(rng() % 4 == 0 ? rng() % 60 : 5 * (rng() % 12));
            s.contender = rng() % 3 != 0;
            s.rank = 1 + static_cast<int>(rng() % 4);
            contenders += s.contender ? 1 : 0;
        }
        // Somebody must be able to win the pot, or Reference would divide by zero winners.
        if (contenders == 0) seats[rng() % seats.size()].contender = true;
        const int firstSeat = static_cast<int>(rng() % static_cast<unsigned>(n));
        const std::vector<int> paid = DividePot(seats, firstSeat);
        long long pot = 0, total = 0;
        for (const PotShare& s : seats) pot += s.totalBet;
        for (int v : paid) total += v;
        ASSERT_EQ(total, pot) << "round " << round;
        ASSERT_EQ(paid, Reference(seats, firstSeat)) << "round " << round;
        // The pots as shown and announced pay exactly the same, and with the
        // chips given back they are the whole pot; only a contender gets any
        // back, and never more than its own bet.
        const PotSplit split = SplitPots(seats, firstSeat, true);
        ASSERT_EQ(split.paid, paid) << "round " << round;
        long long shown = 0;
        for (const Pot& p : split.pots) {
            ASSERT_GT(p.amount, 0) << "round " << round;
            ASSERT_FALSE(p.winners.empty()) << "round " << round;
            shown += p.amount;
        }
        for (std::size_t i = 0; i < seats.size(); ++i) {
            // The bound is 0 for a folded seat, so its chips must stay in the pots.
            ASSERT_LE(split.returned[i], seats[i].contender ? seats[i].totalBet : 0);
            shown += split.returned[i];
        }
        ASSERT_EQ(shown, pot) << "round " << round;
    }
}

}  // namespace
