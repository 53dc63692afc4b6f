/*
 * Checks the deck's bookkeeping against a separate 52-bit record of the cards that have left it,
 * first with a random mix of calls and then with fixed positions. The second half feeds HandRank
 * cards that cannot form a hand and checks the score, the log and the static state that GetRank
 * changes: the impossible-hand counter and the hand string. Lower scores are better, so an
 * impossible hand must score higher than any real one.
 */
#include "eval/deck.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "eval/hand_rank.h"
#include "eval/test_cards.h"
#include "os/log.h"

namespace {

// Ids run from 0 to 51, suit by suit: rank 1 of suit 1 is 14, rank 12 of suit 3 is 51.
int Id(int rank, int suit) {
    return rank + 13 * suit;
}

// Every way out of the deck, mixed at random: no card ever comes out twice,
// a card is in the deck exactly until it leaves, and reserved cards leave only
// through Take.
TEST(Deck, HandsOutEachCardOnceWhateverTheMix) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        Deck deck;
        // Leaving cards out every third round and reserving every second one gives all four
        // combinations within six rounds.
        const std::uint64_t leftOut = round % 3 == 0 ? Deck::Bit(0, 2) | Deck::Bit(5, 3) : 0;
        deck.Fill(leftOut);
        std::uint64_t reserved = 0;
        if (round % 2 == 0) {
            // The six picks may repeat or hit a card that was left out, so fewer than six cards
            // may end up reserved.
            for (int i = 0; i < 6; ++i)
                reserved |=
                    Deck::Bit(static_cast<int>(random() % 13), static_cast<int>(random() % 4));
            deck.Reserve(reserved);
        }
        std::uint64_t out = leftOut;
        int expected = 52 - std::popcount(leftOut);
        ASSERT_EQ(deck.size(), expected);
        while (deck.size() > 0) {
            std::optional<Card> card;
            if (random() % 4 == 0) {
                card = deck.Take(static_cast<int>(random() % 13), static_cast<int>(random() % 4));
            } else {
                // When only reserved cards remain, drawable() is 0 and the remainder below would
                // divide by zero, so they must be released first. The random one in eight also
                // releases them early.
                if (deck.drawable() == 0 || random() % 8 == 0) {
                    deck.ReleaseAll();
                    reserved = 0;
                }
                card =
                    deck.Draw(static_cast<int>(random() % static_cast<unsigned>(deck.drawable())));
                ASSERT_TRUE(card.has_value());
                EXPECT_EQ(reserved & Deck::Bit(card->rank, card->suit), 0u)
                    << "a reserved card was drawn";
            }
            // Take finds nothing when the card has already left, so nothing is recorded; a Draw
            // within range must always yield a card.
            if (!card) continue;
            const std::uint64_t bit = Deck::Bit(card->rank, card->suit);
            // The record starts with the left-out cards, so one of those turning up fails here
            // too.
            ASSERT_EQ(out & bit, 0u) << "card " << card->id() << " came out twice";
            out |= bit;
            EXPECT_FALSE(deck.Contains(card->id()));
            ASSERT_EQ(deck.size(), --expected);
        }
        EXPECT_EQ(out, (std::uint64_t{1} << 52) - 1) << "every card came out (or was left out)";
        EXPECT_FALSE(deck.Draw(0).has_value());
        EXPECT_FALSE(deck.Take(12, 3).has_value());
    }
}

TEST(Deck, ReservedCardsWaitForTakeAndDrawsKeepTheirPlaces) {
    Deck plain, reserving;
    plain.Fill();
    reserving.Fill();
    // Without reservations position k is the k-th card in rank-then-suit order.
    EXPECT_EQ(plain.Draw(0)->id(), Id(0, 0));
    // With card (0, 0) gone, positions 0 to 2 hold the other twos, 3 holds (1, 0) and 4 holds (1,
    // 1).
    EXPECT_EQ(plain.Draw(4)->id(), Id(1, 1)) << "the fifth card left once the first is out";

    reserving.Reserve(Deck::Bit(0, 0) | Deck::Bit(0, 1));
    EXPECT_EQ(reserving.drawable(), 50);
    EXPECT_EQ(reserving.Draw(0)->id(), Id(0, 2)) << "the reserved twos are passed over";
    // One of the 50 drawable cards has just left, so the last valid position is 48.
    EXPECT_FALSE(reserving.Draw(49).has_value()) << "only 49 drawable cards are left";
    EXPECT_EQ(reserving.Take(0, 1)->id(), Id(0, 1)) << "Take reaches a reserved card";
    EXPECT_TRUE(reserving.Contains(Id(0, 0)));
    reserving.ReleaseAll();
    EXPECT_EQ(reserving.Draw(0)->id(), Id(0, 0)) << "released, it is drawn again";
    // A rank or suit outside the deck gives an empty result.
    EXPECT_FALSE(reserving.Take(13, 0).has_value());
    EXPECT_FALSE(reserving.Take(0, 4).has_value());
}

// Applies no range check of its own, as the cases below need ranks such as -1 and 13.
Card C(int rank, int suit) {
    return Card{rank, suit};
}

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
        // A new capture for each case keeps the line count to that case. The real hand ranked next
        // falls inside it, so it must log nothing.
        eng::LogCapture log;
        eval.GetRank(C(12, 0), C(11, 0), C(10, 0), C(9, 0),
                     C(8, 0));  // leaves a hand string behind
        // The counter is shared by all evaluators and keeps growing, so only the difference is
        // compared.
        const int before = HandRank::ImpossibleHands();
        const std::vector<Card>& k = c.cards;
        const int32_t value =
            k.size() == 5 ? eval.GetRank(k[0], k[1], k[2], k[3], k[4]) : eval.GetRank(k[0], k[1]);
        EXPECT_EQ(value, HandRank::kImpossibleHand) << c.name;
        EXPECT_GT(value, kNumHandClasses) << c.name;
        EXPECT_GT(value, 10 * 840) << c.name << ": weaker than every starting score";
        EXPECT_LT(value, INT32_MAX) << c.name << ": still a ranked value, not 'no hand yet'";
        EXPECT_EQ(HandRank::ImpossibleHands(), before + 1) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].find("Impossible hand"), std::string::npos) << c.name;
        // The royal flush ranked above left its own string, so an empty one shows that the
        // impossible hand cleared it.
        EXPECT_EQ(HandRank::GetHandString(), "") << c.name;
    }
    const eng::LogCapture log;
    EXPECT_EQ(eval.GetRank(C(12, 0), C(11, 0), C(10, 0), C(9, 0), C(8, 0)), 1)
        << "real hands are untouched";
    // Pocket aces score 0, the best starting score, and like the royal flush they must leave the
    // log empty.
    EXPECT_EQ(eval.GetRank(C(12, 0), C(12, 1)), 0);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
