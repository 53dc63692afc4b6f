/*
 * Feeds hand-built betting situations to the bot's decision functions and compares the desire, the
 * fold flag and the amount with worked results. Situation fills the common fields, and the tests
 * then override only what a case is about. The number that could vary a decision is passed in as
 * an argument, so each expectation is exact and repeatable.
 */
#include "bots/bot_rule.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    BotInput in;
    int r;
    float desire;
    BotMove move;
};

// Stack and maximum bet both start at 5000, so a case about a limit has to overwrite them
// afterwards.
BotInput Situation(int stage, int rank, int call, int pot, int toAct, int a, int b, int ownBet,
                   int minBet) {
    BotInput in;
    in.stage = stage;
    in.rank = rank;
    in.callAmount = call;
    in.totalPot = pot;
    in.seatsToAct = toAct;
    in.holeRankA = a;
    in.holeRankB = b;
    in.ownBet = ownBet;
    in.minBet = minBet;
    in.maxBet = 5000;
    in.chips = 5000;
    in.aggression = 3000;
    return in;
}

TEST(BotRule, DecidesTheWorkedExamples) {
    const Case cases[] = {
        {"river, strong enough to bet",
         Situation(3, 2500, 0, 1200, 2, 0, 0, 0, 320),
         400,
         -700,
         {false, 320}},
        {"river, weak facing a bet",
         Situation(3, 7000, 500, 1000, 1, 0, 0, 0, 700),
         100,
         4500,
         {true, 0}},
        {"flop, hole ranks weigh twice",
         Situation(1, 5000, 0, 600, 3, 5, 3, 0, 260),
         900,
         1370,
         {false, 260}},
        {"big blind already in: checks instead of raising",
         Situation(0, 3300, 0, 300, 1, 4, 4, 200, 330),
         200,
         152,
         {false, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BotDesire(c.in, c.r), c.desire) << c.name;
        // Gets the same r as the desire above, so both expectations describe one situation.
        const BotMove m = DecideBotMove(c.in, c.r);
        EXPECT_EQ(m.fold, c.move.fold) << c.name;
        EXPECT_EQ(m.amount, c.move.amount) << c.name;
    }
}

TEST(BotRule, CommitsItsStackOnceHalfOfItIsAtStake) {
    struct Edge {
        const char* name;
        int call, minBet, maxBet, chips, ownBet, rank;
        BotMove move;
    };
    // Half of the 5000 stack is 2500. A minimum raise of 2600 passes it and a call of 2500 just
    // reaches it, so both expect maxBet as the amount, be it 4000, 3000 or 5000.
    const Edge cases[] = {
        {"raising impossible: a call", 300, 300, 300, 5000, 0, 1, {false, 300}},
        {"a raise of half the stack pushes", 0, 2600, 4000, 5000, 0, 1, {false, 4000}},
        {"pot limit caps the push below the stack", 0, 2600, 3000, 5000, 0, 1, {false, 3000}},
        {"a call of half the stack pushes", 2500, 2500, 5000, 5000, 100, 1000, {false, 5000}},
        {"one chip and nothing to call: pushes it", 0, 0, 1, 1, 100, 4000, {false, 1}},
        {"never folds when it may check", 0, 400, 5000, 5000, 100, 7462, {false, 0}},
    };
    for (const Edge& e : cases) {
        BotInput in = Situation(3, e.rank, e.call, 1000, 1, 0, 0, e.ownBet, e.minBet);
        in.maxBet = e.maxBet;
        in.chips = e.chips;
        const BotMove m = DecideBotMove(in, 0);
        EXPECT_EQ(m.fold, e.move.fold) << e.name;
        EXPECT_EQ(m.amount, e.move.amount) << e.name;
    }
}

TEST(BotRule, NeverRaisesAHighCardOnTheRiver) {
    // Steps through 28 values, 0, 37, 74 and so on up to 999. Only a positive amount fails.
    for (int r = 0; r < 1000; r += 37) {
        BotInput in = Situation(3, 6186, 0, 1000, 1, 12, 11, 0, 300);
        EXPECT_FALSE(DecideBotMove(in, r).amount > 0) << "r " << r;
    }
}

}  // namespace
