#include "eval/deck.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "eval/hand_rank.h"
#include "eval/rank_hand.h"
#include "eval/test_cards.h"
#include "platform/log.h"

namespace {

int Id(int rank, int suit) { return rank + 13 * suit; }

CardRef Make(int rank, int suit) { return std::make_shared<const Card>(Card{rank, suit, nullptr, nullptr}); }

// Every way out of the deck, mixed at random: no card ever comes out twice,
// a card is in the deck exactly until it leaves, and reserved cards leave only
// through Take.
TEST(Deck, HandsOutEachCardOnceWhateverTheMix) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        Deck deck;
        const std::uint64_t leftOut = round % 3 == 0 ? Deck::Bit(0, 2) | Deck::Bit(5, 3) : 0;
        deck.Fill(Make, leftOut);
        std::uint64_t reserved = 0;
        if (round % 2 == 0) {
            for (int i = 0; i < 6; ++i) reserved |= Deck::Bit(static_cast<int>(random() % 13), static_cast<int>(random() % 4));
            deck.Reserve(reserved);
        }
        std::uint64_t out = leftOut;
        int expected = 52 - std::popcount(leftOut);
        ASSERT_EQ(deck.size(), expected);
        while (deck.size() > 0) {
            CardRef card;
            if (random() % 4 == 0) {
                card = deck.Take(static_cast<int>(random() % 13), static_cast<int>(random() % 4));
            } else {
                if (deck.drawable() == 0 || random() % 8 == 0) {
                    deck.ReleaseAll();
                    reserved = 0;
                }
                card = deck.Draw(static_cast<int>(random() % static_cast<unsigned>(deck.drawable())));
                ASSERT_NE(card, nullptr);
                EXPECT_EQ(reserved & Deck::Bit(card->rank, card->suit), 0u) << "a reserved card was drawn";
            }
            if (card == nullptr) continue;
            const std::uint64_t bit = Deck::Bit(card->rank, card->suit);
            ASSERT_EQ(out & bit, 0u) << "card " << card->id() << " came out twice";
            out |= bit;
            EXPECT_FALSE(deck.Contains(card->id()));
            ASSERT_EQ(deck.size(), --expected);
        }
        EXPECT_EQ(out, (std::uint64_t{1} << 52) - 1) << "every card came out (or was left out)";
        EXPECT_EQ(deck.Draw(0), nullptr);
        EXPECT_EQ(deck.Take(12, 3), nullptr);
    }
}

TEST(Deck, ReservedCardsWaitForTakeAndDrawsKeepTheirPlaces) {
    Deck plain, reserving;
    plain.Fill(Make);
    reserving.Fill(Make);
    // Without reservations position k is the k-th card in rank-then-suit order.
    EXPECT_EQ(plain.Draw(0)->id(), Id(0, 0));
    EXPECT_EQ(plain.Draw(4)->id(), Id(1, 1)) << "the fifth card left once the first is out";

    reserving.Reserve(Deck::Bit(0, 0) | Deck::Bit(0, 1));
    EXPECT_EQ(reserving.drawable(), 50);
    EXPECT_EQ(reserving.Draw(0)->id(), Id(0, 2)) << "the reserved twos are passed over";
    EXPECT_EQ(reserving.Draw(49), nullptr) << "only 49 drawable cards are left";
    EXPECT_EQ(reserving.Take(0, 1)->id(), Id(0, 1)) << "Take reaches a reserved card";
    EXPECT_TRUE(reserving.Contains(Id(0, 0)));
    reserving.ReleaseAll();
    EXPECT_EQ(reserving.Draw(0)->id(), Id(0, 0)) << "released, it is drawn again";
    EXPECT_EQ(reserving.Take(13, 0), nullptr);
    EXPECT_EQ(reserving.Take(0, 4), nullptr);
}

Card C(int rank, int suit) { return Card{rank, suit, nullptr, nullptr}; }

// Cards no deck deals together: each evaluation logs one line, scores below
// every hand and leaves no hand string to record.
TEST(ImpossibleHand, IsReportedAndScoredBelowEveryHand) {
    const HandRank eval;
    struct Case {
        const char* name;
        std::vector<Card> cards;
    };
    const Case cases[] = {
        {"five jacks, one of them twice", {C(9, 0), C(9, 1), C(9, 2), C(9, 3), C(9, 0)}},
        {"a repeated card in a flush", {C(12, 2), C(11, 2), C(10, 2), C(2, 2), C(12, 2)}},
        {"a repeated card in a pair", {C(3, 0), C(3, 0), C(7, 1), C(8, 2), C(9, 3)}},
        {"rank 13", {C(13, 0), C(1, 1), C(2, 2), C(3, 3), C(4, 0)}},
        {"rank -1", {C(-1, 0), C(1, 1), C(2, 2), C(3, 3), C(4, 0)}},
        {"suit 4", {C(0, 4), C(1, 1), C(2, 2), C(3, 3), C(4, 0)}},
        {"two hole cards alike", {C(12, 3), C(12, 3)}},
        {"a hole card of rank 13", {C(13, 0), C(12, 3)}},
    };
    for (const Case& c : cases) {
        eng::LogCapture log;
        eval.GetRank(C(12, 0), C(11, 0), C(10, 0), C(9, 0), C(8, 0));  // leaves a hand string behind
        const int before = HandRank::ImpossibleHands();
        const std::vector<Card>& k = c.cards;
        const int32_t value = k.size() == 5 ? eval.GetRank(k[0], k[1], k[2], k[3], k[4]) : eval.GetRank(k[0], k[1]);
        EXPECT_EQ(value, HandRank::kImpossibleHand) << c.name;
        EXPECT_GT(value, kNumHandClasses) << c.name;
        EXPECT_GT(value, 10 * 840) << c.name << ": weaker than every starting score";
        EXPECT_LT(value, INT32_MAX) << c.name << ": still a ranked value, not 'no hand yet'";
        EXPECT_EQ(HandRank::ImpossibleHands(), before + 1) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].find("Impossible hand"), std::string::npos) << c.name;
        EXPECT_EQ(HandRank::GetHandString(), "") << c.name;
    }
    const eng::LogCapture log;
    EXPECT_EQ(eval.GetRank(C(12, 0), C(11, 0), C(10, 0), C(9, 0), C(8, 0)), 1) << "real hands are untouched";
    EXPECT_EQ(eval.GetRank(C(12, 0), C(12, 1)), 0);
    EXPECT_TRUE(log.lines().empty());
}

struct View {
    CardRef card;
    CardRef GetCard() const { return card; }
};

struct Seat {
    std::array<View*, 2> cards{};
    int32_t rank = INT32_MAX;
    int32_t GetRank() const { return rank; }
    void SetRank(int32_t value, View* const*) { rank = value; }
};

// A seat whose cards repeat one stays impossible on every later street, even
// where a combination leaving the repeated card out would be a real hand; the
// report is one line per ranking, not one per combination.
TEST(ImpossibleHand, SeatWithARepeatedCardStaysImpossibleOnEveryStreet) {
    const HandRank eval;
    // Seat: A♠ K♠; board Q♠ J♠ T♠ 2c, then A♠ again on the river.
    std::array<View, 7> v;
    const std::vector<Card> cards = ParseCards("As Ks Qs Js Ts 2c As");
    for (std::size_t i = 0; i < v.size(); ++i) v[i].card = std::make_shared<const Card>(cards[i]);
    View* community[5] = {&v[2], &v[3], &v[4], &v[5], &v[6]};
    Seat seat;
    seat.cards = {&v[0], &v[1]};
    for (int state = 0; state <= 2; ++state) RankHand(eval, state, seat, community, INT32_MAX);
    EXPECT_EQ(seat.rank, 1) << "a royal flush up to the turn";

    eng::LogCapture log;
    const int32_t board = eval.GetRank(*v[2].card, *v[3].card, *v[4].card, *v[5].card, *v[6].card);
    RankHand(eval, 3, seat, community, board);
    EXPECT_EQ(seat.rank, HandRank::kImpossibleHand);
    EXPECT_EQ(log.lines().size(), 1u) << "the seat's ranking reports once";

    // A repeated hole card on the flop: every street after it stays impossible.
    std::array<View, 7> w;
    const std::vector<Card> more = ParseCards("9h 9h 9c 9d 9s Ah Kh");
    for (std::size_t i = 0; i < w.size(); ++i) w[i].card = std::make_shared<const Card>(more[i]);
    View* board2[5] = {&w[2], &w[3], &w[4], &w[5], &w[6]};
    Seat other;
    other.cards = {&w[0], &w[1]};
    for (int state = 0; state <= 3; ++state) {
        RankHand(eval, state, other, board2, eval.GetRank(*w[2].card, *w[3].card, *w[4].card, *w[5].card, *w[6].card));
        EXPECT_EQ(other.rank, HandRank::kImpossibleHand) << "street " << state;
    }
    View empty;
    Seat missing;
    missing.cards = {&w[0], &empty};
    RankHand(eval, 0, missing, board2, INT32_MAX);
    EXPECT_EQ(missing.rank, HandRank::kImpossibleHand) << "a missing hole card is no hand either";
}

}  // namespace
