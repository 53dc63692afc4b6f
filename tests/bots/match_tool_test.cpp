// The match tool: its count of every hand against the real table's record,
// and its duplicate deals.
#include <gtest/gtest.h>

#include "match/match_runner.h"
#include "match/opponents.h"

namespace {

// Every hand the tool counted, played again from the table's own record
// through the table's rules, gives each seat what the tool says it won.
TEST(MatchTool, EveryHandItCountsIsTheTablesOwn) {
    for (const bool carry : {false, true}) {
        SCOPED_TRACE(carry ? "stacks carried" : "stacks reset");
        MatchSetup setup;
        setup.a = "sharp";
        setup.b = "classic2";
        setup.seats = 4;
        setup.depth = 30;
        setup.hands = 60;
        setup.seed = 5;
        setup.carry = carry;
        int hands = 0;
        setup.onHand = [&hands](const HandRecord& hand, const std::vector<int>& won) {
            ++hands;
            const std::vector<int> stacks = HandReplay(hand).FinalStacks();
            ASSERT_EQ(stacks.size(), hand.seats.size());
            for (std::size_t k = 0; k < hand.seats.size(); ++k) {
                const int seat = hand.seats[k].seat;
                EXPECT_EQ(stacks[k] - hand.seats[k].startChips, won[static_cast<std::size_t>(seat)])
                    << "hand " << hand.number << " seat " << seat;
            }
        };
        const MatchResult r = RunMatch(setup);
        EXPECT_EQ(r.hands, 60);
        EXPECT_EQ(hands, 60);
    }
}

// On duplicate deals two copies of one fixed rule break exactly even: every
// deal is played once from each seat. The same seed gives the same result.
TEST(MatchTool, DuplicateDealsCancelTheCardsAndASeedRepeats) {
    for (const int seats : {2, 4}) {
        MatchSetup setup;
        setup.a = setup.b = "tight";
        setup.seats = seats;
        setup.hands = 40 * seats;
        const MatchResult r = RunMatch(setup);
        EXPECT_EQ(r.a.bbPer100, 0) << seats << " seats";
        EXPECT_GT(r.a.style.hands, 0);
    }
    MatchSetup setup;
    setup.a = "solid";
    setup.b = "equity";
    setup.hands = 80;
    setup.seed = 3;
    const MatchResult first = RunMatch(setup);
    const MatchResult second = RunMatch(setup);
    EXPECT_EQ(first.a.bbPer100, second.a.bbPer100);
    EXPECT_EQ(first.a.style.played, second.a.style.played);
}

// The classes of hand after the flop hold every decision the table took
// there: their folds, calls and bets or raises are the style's own counts;
// and the summary names a class that takes one action over 85 % of the time.
TEST(MatchTool, HandClassesCountEveryDecisionAfterTheFlop) {
    MatchSetup setup;  // Sharp at seat 0
    setup.b = "solid";
    setup.seats = 3;
    setup.hands = 90;
    const MatchResult r = RunMatch(setup);
    for (const Style* s : {&r.a.style, &r.b.style}) {
        long folds = 0;
        long calls = 0;
        long raises = 0;
        for (const auto& acts : s->classActs) {
            folds += acts[0];
            calls += acts[2];
            raises += acts[3];
        }
        EXPECT_GT(folds + calls + raises, 0);
        EXPECT_EQ(folds, s->foldedToBet);
        EXPECT_EQ(calls, s->calls);
        EXPECT_EQ(raises, s->aggressive);
    }
    Style s;
    s.classActs[1 * 6 + 3] = {90, 0, 10, 0};  // flop, top pair, facing a bet
    s.classActs[5] = {0, 20, 0, 80};          // flop, a set or better, checked to
    EXPECT_EQ(HandClassLine(s),
              "hand classes: 1 of 2 above 85 %; most one-sided: flop, top pair, facing a bet: "
              "fold 90.0 % of 100");
}

TEST(MatchTool, KnowsEveryBuiltInOpponentAndTwentyProbes) {
    int probes = 0;
    for (const StrategyInfo& s : Strategies()) {
        EXPECT_NE(MakeStrategy(s.name), nullptr) << s.name;
        probes += s.probe ? 1 : 0;
    }
    EXPECT_GE(probes, 20);
    for (const char* name : {"call", "potraise", "tight", "equity", "shove", "classic0", "classic1",
                             "classic2", "classic3", "classic4", "solid", "sharp"})
        EXPECT_NE(MakeStrategy(name), nullptr) << name;
    EXPECT_EQ(MakeStrategy("nobody"), nullptr);
}

}  // namespace
