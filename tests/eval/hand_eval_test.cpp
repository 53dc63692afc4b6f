#include "eval/hand_eval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>

#include "eval/hand_rank.h"

namespace {

CardId Id(int rank, int suit) {
    return static_cast<CardId>(rank + 13 * suit);
}

// The best class among the five-card subsets, through the five-card evaluator.
int32_t BestOfFives(const HandRank& eval, const std::array<CardId, 7>& ids) {
    int32_t best = INT32_MAX;
    for (std::size_t skip0 = 0; skip0 < 7; ++skip0) {
        for (std::size_t skip1 = skip0 + 1; skip1 < 7; ++skip1) {
            CardId pick[5];
            int k = 0;
            for (std::size_t i = 0; i < 7; ++i) {
                if (i != skip0 && i != skip1) pick[k++] = ids[i];
            }
            best = std::min(best, eval.GetRank(pick[0], pick[1], pick[2], pick[3], pick[4]));
        }
    }
    return best;
}

// Every way to hold seven cards of mixed suits, as rank counts: ranks dealt
// out in order to suits 0, 1, 2, 3, 0 ... never give one suit five cards.
TEST(SevenCardClass, EveryRankPatternOfMixedSuits) {
    const HandRank eval;
    const HandEval& seven = HandEval::Seven();
    int patterns = 0;
    std::array<int, 13> counts{};
    auto visit = [&](auto& self, std::size_t rank, int left) -> void {
        if (rank == 13) {
            if (left != 0) return;
            std::array<CardId, 7> ids{};
            std::size_t n = 0;
            for (int r = 0; r < 13; ++r) {
                for (int c = 0; c < counts[static_cast<std::size_t>(r)]; ++c, ++n)
                    ids[n] = Id(r, static_cast<int>(n % 4));
            }
            ++patterns;
            ASSERT_EQ(seven.Rank7(ids.data()), BestOfFives(eval, ids)) << "pattern " << patterns;
            return;
        }
        for (int c = 0; c <= std::min(4, left) && !testing::Test::HasFatalFailure(); ++c) {
            counts[rank] = c;
            self(self, rank + 1, left - c);
        }
        counts[rank] = 0;
    };
    visit(visit, 0, 7);
    EXPECT_EQ(patterns, 49205);
}

// Every set of five to seven ranks in one suit, with the other cards (if any)
// in other suits, some of them pairing the flush's ranks.
TEST(SevenCardClass, EveryFlushAndStraightFlush) {
    const HandRank eval;
    const HandEval& seven = HandEval::Seven();
    std::mt19937 rng(5);
    int flushes = 0;
    for (int mask = 0; mask < (1 << 13); ++mask) {
        const int suited = std::popcount(static_cast<unsigned>(mask));
        if (suited < 5 || suited > 7) continue;
        for (int suit = 0; suit < 4; ++suit) {
            std::array<CardId, 7> ids{};
            std::size_t n = 0;
            for (int r = 0; r < 13; ++r) {
                if (mask & (1 << r)) ids[n++] = Id(r, suit);
            }
            for (int other = 1; n < 7; ++other)
                ids[n++] = Id(static_cast<int>(rng() % 13), (suit + other) % 4);
            std::shuffle(ids.begin(), ids.end(), rng);
            ++flushes;
            ASSERT_EQ(seven.Rank7(ids.data()), BestOfFives(eval, ids))
                << "mask " << mask << " suit " << suit;
        }
    }
    EXPECT_EQ(flushes, 4 * (1287 + 1716 + 1716));
}

// The five-card lookup on ids agrees with the class table in every suit.
TEST(SevenCardClass, FiveCardIdsMatchTheClassTable) {
    const HandEval& five = HandEval::Five();
    const HandRank eval;
    std::mt19937 rng(6);
    std::array<CardId, 52> deck{};
    for (std::size_t i = 0; i < 52; ++i) deck[i] = static_cast<CardId>(i);
    for (int n = 0; n < 200000; ++n) {
        std::shuffle(deck.begin(), deck.begin() + 5, rng);
        for (std::size_t i = 0; i < 5; ++i) std::swap(deck[i], deck[i + rng() % (52 - i)]);
        const auto key = [&](CardId id) { return Card::FromId(id); };
        const int32_t want = eval.GetClass(
            HandRank::GetKey(key(deck[0]), key(deck[1]), key(deck[2]), key(deck[3]), key(deck[4])));
        ASSERT_EQ(five.Rank5(deck[0], deck[1], deck[2], deck[3], deck[4]), want) << "hand " << n;
    }
}

}  // namespace
