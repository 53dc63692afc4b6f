#include "eval/rank_hand.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "eval/test_cards.h"
#include "os/log.h"

namespace {

// Stand-ins for the table's card view and seat, with just what RankHand uses.
struct TestCardView {
    std::optional<Card> card;
    const std::optional<Card>& GetCard() const { return card; }
};

struct TestSeat {
    std::array<TestCardView*, 2> cards{};
    int32_t rank = INT32_MAX;
    std::array<TestCardView*, 5> best{};
    // When set, every SetRank checks that the hand string names the cards it stores.
    bool checkHandString = false;
    int stores = 0;

    int32_t GetRank() const { return rank; }
    void SetRank(int32_t value, TestCardView* const* bestCards) {
        rank = value;
        ++stores;
        best = {};
        if (bestCards != nullptr) std::copy(bestCards, bestCards + 5, best.begin());
        if (checkHandString) {
            std::string ids;
            if (bestCards != nullptr) {
                for (TestCardView* v : best)
                    ids += (ids.empty() ? "" : ";") + std::to_string(v->card->id());
            }
            EXPECT_EQ(HandRank::GetHandString(), ids) << "stored " << value;
        }
    }
};

constexpr int kBlind = 0, kFlop = 1, kTurn = 2, kRiver = 3;

// One seat's view of a hand: views 0 and 1 are the hole cards, 2..6 the board.
struct Deal {
    std::array<TestCardView, 7> views;
    TestCardView* community[5];
    TestSeat seat;

    Deal() {
        for (std::size_t i = 0; i < 5; ++i) community[i] = &views[2 + i];
        seat.cards = {&views[0], &views[1]};
    }
    explicit Deal(const std::string& text) : Deal() {
        const std::vector<Card> cards = ParseCards(text);
        for (size_t i = 0; i < cards.size(); ++i) views[i].card = cards[i];
    }
    const Card& card(std::size_t i) const { return *views[i].card; }
};

// Ranks the seat on each street from first to last, the way the table does:
// the board is evaluated right before the river ranking.
void Play(const HandRank& eval, Deal& deal, int first, int last) {
    for (int state = first; state <= last; ++state) {
        int32_t communityRank = INT32_MAX;
        if (state == kRiver) {
            communityRank =
                eval.GetRank(deal.card(2), deal.card(3), deal.card(4), deal.card(5), deal.card(6));
        }
        RankHand(eval, state, deal.seat, deal.community, communityRank);
    }
}

int32_t ClassOf(const HandRank& eval, const std::array<TestCardView*, 5>& v) {
    return eval.GetRank(*v[0]->card, *v[1]->card, *v[2]->card, *v[3]->card, *v[4]->card);
}

std::array<TestCardView*, 5> Views(Deal& deal, std::array<std::size_t, 5> index) {
    std::array<TestCardView*, 5> v{};
    for (std::size_t i = 0; i < 5; ++i) v[i] = &deal.views[index[i]];
    return v;
}

// Position in a deal's views: h0, h1, c0 .. c4.
enum { h0, h1, c0, c1, c2, c3, c4 };

struct Scenario {
    const char* name;
    const char* cards;  // hole cards, then the board in dealing order
    int last;           // street the seat is ranked up to
    std::array<std::size_t, 5> best;
};

TEST(RankHand, KeepsTheFirstOfEqualCombinations) {
    const Scenario scenarios[] = {
        // The fourth and fifth turn combinations are both aces and kings with a
        // three; the fourth is offered first and stays.
        {"tie on the turn", "3c 3d Ah As Kd Kc", kTurn, {h0, c3, c0, c1, c2}},
        // The first turn combination equals the flop's class, so the flop's cards stay.
        {"turn adds nothing", "3c 3d Ah As Kd 7h", kTurn, {h0, h1, c0, c1, c2}},
        // An eight in the hole makes the board's straight again; the board came first.
        {"river tie keeps the board", "8d 2c 5c 6d 7h 8s 9s", kRiver, {c0, c1, c2, c3, c4}},
        {"royal flush on the board", "2d 3c As Ks Qs Js Ts", kRiver, {c0, c1, c2, c3, c4}},
        {"hole cards make a flush on the river",
         "Ah 2h Kh 9h 4c 4d 7h",
         kRiver,
         {h0, h1, c4, c0, c1}},
    };
    const HandRank eval;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Deal deal(s.cards);
        Play(eval, deal, kBlind, s.last);
        const std::array<TestCardView*, 5> expected = Views(deal, s.best);
        EXPECT_EQ(deal.seat.best, expected);
        EXPECT_EQ(deal.seat.rank, ClassOf(eval, expected));
    }
}

TEST(RankHand, PocketAcesScoreZeroThenTheFlopOverwrites) {
    const HandRank eval;
    Deal deal("Ac Ad 7h 8s 2c");
    deal.seat.checkHandString = true;
    RankHand(eval, kBlind, deal.seat, deal.community, INT32_MAX);
    EXPECT_EQ(deal.seat.rank, 0);
    EXPECT_EQ(deal.seat.best, (std::array<TestCardView*, 5>{}));
    EXPECT_EQ(HandRank::GetHandString(), "");

    RankHand(eval, kFlop, deal.seat, deal.community, INT32_MAX);
    EXPECT_EQ(deal.seat.best, Views(deal, {h0, h1, c0, c1, c2}));
    EXPECT_EQ(deal.seat.rank, ClassOf(eval, deal.seat.best));
    EXPECT_GT(deal.seat.rank, 3325);
}

TEST(RankHand, BoardIsBestForEverySeatAndTheStringNamesTheBoard) {
    const HandRank eval;
    const std::vector<Card> cards = ParseCards("As Ks Qs Js Ts 2d 3c 4h 5h 9c 9d");
    std::vector<TestCardView> views(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) views[i].card = cards[i];
    TestCardView* community[5] = {&views[0], &views[1], &views[2], &views[3], &views[4]};
    std::array<TestSeat, 3> seats;
    for (size_t i = 0; i < seats.size(); ++i) {
        seats[i].cards = {&views[5 + 2 * i], &views[6 + 2 * i]};
        seats[i].checkHandString = true;
    }
    for (int state = kBlind; state <= kTurn; ++state)
        for (TestSeat& seat : seats) RankHand(eval, state, seat, community, INT32_MAX);

    const int32_t communityRank = eval.GetRank(cards[0], cards[1], cards[2], cards[3], cards[4]);
    ASSERT_EQ(communityRank, 1);
    for (size_t i = 0; i < seats.size(); ++i) {
        if (i == 0) {
            // The first seat ranked stores the board while the string still names it.
            const int before = seats[0].stores;
            RankHand(eval, kRiver, seats[0], community, communityRank);
            EXPECT_EQ(seats[0].stores, before + 1);
        } else {
            seats[i].checkHandString = false;
            RankHand(eval, kRiver, seats[i], community, communityRank);
        }
        EXPECT_EQ(seats[i].rank, 1);
        EXPECT_EQ(seats[i].best,
                  (std::array<TestCardView*, 5>{community[0], community[1], community[2],
                                                community[3], community[4]}));
    }
}

TEST(RankHand, OtherStatesChangeNothing) {
    const HandRank eval;
    Deal deal("Ac Kd 7h 8s 2c 3d 4d");
    Play(eval, deal, kBlind, kFlop);
    const TestSeat before = deal.seat;
    for (int state : {-1, 4, 99}) RankHand(eval, state, deal.seat, deal.community, 1);
    EXPECT_EQ(deal.seat.rank, before.rank);
    EXPECT_EQ(deal.seat.best, before.best);
    EXPECT_EQ(deal.seat.stores, before.stores);
}

// Deals seven distinct cards at random positions of a fresh deck.
void DealRandom(std::mt19937& rng, const std::vector<Card>& deck, Deal& deal) {
    std::array<std::size_t, 52> order{};
    for (std::size_t i = 0; i < 52; ++i) order[i] = i;
    for (std::size_t i = 0; i < 7; ++i) {
        std::swap(order[i], order[i + std::uniform_int_distribution<std::size_t>(0, 51 - i)(rng)]);
        deal.views[i].card = deck[order[i]];
    }
    deal.seat.rank = INT32_MAX;
    deal.seat.best = {};
}

int32_t BestOfSubsets(const HandRank& eval, const Deal& deal, std::size_t cardCount) {
    const Card* k[7];
    for (std::size_t i = 0; i < cardCount; ++i) k[i] = &*deal.views[i].card;
    int32_t best = INT32_MAX;
    for (std::size_t a = 0; a < cardCount; ++a)
        for (std::size_t b = a + 1; b < cardCount; ++b)
            for (std::size_t c = b + 1; c < cardCount; ++c)
                for (std::size_t d = c + 1; d < cardCount; ++d)
                    for (std::size_t e = d + 1; e < cardCount; ++e)
                        best = std::min(best, eval.GetRank(*k[a], *k[b], *k[c], *k[d], *k[e]));
    return best;
}

int32_t SevenCardClass(const Deal& deal) {
    CardId ids[7];
    for (std::size_t i = 0; i < 7; ++i) ids[i] = static_cast<CardId>(deal.views[i].card->id());
    return HandEval::Seven().Rank7(ids);
}

// A million seeded deals in all, split by seed so the runs can go in parallel.
class RandomDeals : public testing::TestWithParam<unsigned> {};

TEST_P(RandomDeals, MatchBestSubsetOfTheCards) {
    const HandRank eval;
    const std::vector<Card> deck = FullDeck();
    std::mt19937 rng(GetParam());
    Deal deal;
    for (int n = 0; n < 250000; ++n) {
        DealRandom(rng, deck, deal);
        Play(eval, deal, kBlind, kTurn);
        ASSERT_EQ(deal.seat.rank, BestOfSubsets(eval, deal, 6)) << "turn, deal " << n;
        Play(eval, deal, kRiver, kRiver);
        ASSERT_EQ(deal.seat.rank, BestOfSubsets(eval, deal, 7)) << "river, deal " << n;
        ASSERT_EQ(deal.seat.rank, SevenCardClass(deal)) << "seven-card lookup, deal " << n;
        ASSERT_EQ(ClassOf(eval, deal.seat.best), deal.seat.rank) << "deal " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(RankHand, RandomDeals, testing::Values(7u, 8u, 9u, 10u));

TEST(RankHand, HandStringNamesTheStoredCardsAtEveryStore) {
    const HandRank eval;
    const std::vector<Card> deck = FullDeck();
    std::mt19937 rng(11);
    Deal deal;
    deal.seat.checkHandString = true;
    for (int n = 0; n < 20000 && !testing::Test::HasFailure(); ++n) {
        DealRandom(rng, deck, deal);
        Play(eval, deal, kBlind, kRiver);
    }
}

// A seat whose cards repeat one stays impossible on every later street, even
// where a combination leaving the repeated card out would be a real hand; the
// report is one line per ranking, not one per combination.
TEST(RankHand, ARepeatedOrMissingCardStaysImpossibleOnEveryStreet) {
    const HandRank eval;
    Deal late("As Ks Qs Js Ts 2c As");  // a royal flush until the river repeats the ace
    Play(eval, late, kBlind, kTurn);
    EXPECT_EQ(late.seat.rank, 1);
    {
        eng::LogCapture log;
        Play(eval, late, kRiver, kRiver);
        EXPECT_EQ(late.seat.rank, HandRank::kImpossibleHand);
        EXPECT_EQ(log.lines().size(), 1u) << "the board alone is real: one line, for the seat";
    }
    Deal early("9h 9h 9c 9d 9s Ah Kh");
    for (int state = kBlind; state <= kRiver; ++state) {
        const eng::LogCapture quiet;
        Play(eval, early, state, state);
        EXPECT_EQ(early.seat.rank, HandRank::kImpossibleHand) << "street " << state;
    }
    Deal missing("Ah Kh");
    missing.views[1].card.reset();
    const eng::LogCapture quiet;
    Play(eval, missing, kBlind, kBlind);
    EXPECT_EQ(missing.seat.rank, HandRank::kImpossibleHand)
        << "a missing hole card is no hand either";
}

}  // namespace
