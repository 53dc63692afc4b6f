/*
 * Plays hands on a simulated table through MatchDriver and checks what the table did: button and
 * blinds, raise limits, pot splitting, hint lines, countdown and game speed. Many tests hook a
 * driver callback to arrange stacks or record values, then let Play run the hands. Others stop the
 * table and set the seats' fields by hand before asking GameManager for a result. Chips moved
 * between stacks during play keep the table's total, and the driver's list of failures is expected
 * to stay empty. Flags and counters set inside callbacks prove that the checks there really ran.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/markup.h"
#include "engine/time.h"
#include "guide/hints.h"
#include "os/store.h"
#include "progress/stat_manager.h"
#include "table/match_driver.h"
#include "table/player.h"
#include "table/settlement.h"

namespace {

using State = Player::State;

MatchConfig Custom(int players) {
    MatchConfig c;
    c.defaultGame = false;
    c.players = players;
    c.policy = Policy::Call;
    return c;
}

// Takes a seat off the table between hands, its chips going to seat 0 so the
// table's total stays the same.
void Bust(MatchDriver& d, int s) {
    // The chips are handed over before the stack is cleared, otherwise they would be lost from the
    // total.
    d.seat(0).currChips += d.seat(s).currChips;
    d.seat(s).currChips = 0;
    d.seat(s).SetActive(false);
}

// Joins the driver's failures one per line for a test message; the result is empty when there are
// none.
std::string Failures(const MatchDriver& d) {
    std::string all;
    for (const std::string& f : d.failures()) all += f + "\n";
    return all;
}

TEST(Table, MovesTheButtonAndBlindsOverSeatsInPlay) {
    struct Case {
        const char* name;
        int players;
        int bustAfterFirst;                // -1: nobody
        std::array<int, 3> first, second;  // dealer, small blind, big blind
    };
    // With six seats and seat 1 gone, the button goes from 0 past 1 to 2 and the blinds to 3 and
    // 4. With three seats and seat 1 gone, the big blind moves on from seat 2 to seat 0, which
    // leaves seat 2 as both dealer and small blind.
    const Case cases[] = {
        {"heads-up: the human is big blind, the other seat dealer and small blind",
         2,
         -1,
         {1, 1, 0},
         {0, 0, 1}},
        {"three seats", 3, -1, {0, 1, 2}, {1, 2, 0}},
        {"six seats", 6, -1, {0, 1, 2}, {1, 2, 3}},
        {"a busted seat is skipped by the button and both blinds", 6, 1, {0, 1, 2}, {2, 3, 4}},
        {"three to two: big blind after the last one, the other seat both",
         3,
         1,
         {0, 1, 2},
         {2, 2, 0}},
    };
    for (const Case& c : cases) {
        MatchDriver d(Custom(c.players));
        std::vector<std::array<int, 3>> hands;
        d.onDealt = [&](MatchDriver& m) {
            hands.push_back({m.gm().dealer, m.gm().SBid, m.gm().BBid});
        };
        // The seat leaves after the first hand has ended and before the second is dealt, so only
        // the second entry in hands shows the skip.
        d.onHandEnd = [&](MatchDriver& m) {
            if (c.bustAfterFirst >= 0 && m.handsEnded() == 1) Bust(m, c.bustAfterFirst);
        };
        d.Play(1);
        // Play is asked for one hand only, so the table is run on until the second deal has been
        // recorded.
        d.app().RunUntil([&] { return hands.size() >= 2; }, 200);
        // Stops the test here if a deal is missing, since hands[1] would then be out of range.
        ASSERT_EQ(hands.size(), 2u) << c.name;
        EXPECT_EQ(hands[0], c.first) << c.name;
        EXPECT_EQ(hands[1], c.second) << c.name;
        EXPECT_TRUE(d.failures().empty()) << c.name << "\n" << Failures(d);
    }
}

TEST(Table, PostsBlindsCappedAtTheStack) {
    struct Case {
        const char* name;
        int bigBlind, sbStack, bbStack;
        int sbBet;
        State sbState;
        int bbBet;
        State bbState;
    };
    // A big blind of 201 gives a small blind of 201 / 2 = 100. A stack of 50 can't cover a small
    // blind of 100, so 50 goes in and the seat is all-in; likewise a stack of 150 facing a big
    // blind of 200.
    const Case cases[] = {
        {"odd big blind: the small blind rounds down", 201, 10000, 10000, 100, State::Ready, 201,
         State::Ready},
        {"small blind larger than the stack goes all-in", 200, 50, 10000, 50, State::AllIn, 200,
         State::Ready},
        {"big blind larger than the stack goes all-in", 200, 10000, 150, 100, State::Ready, 150,
         State::AllIn},
    };
    for (const Case& c : cases) {
        MatchConfig config = Custom(6);
        config.bigBlind = c.bigBlind;
        MatchDriver d(config);
        bool set = false, checked = false;
        d.afterFrame = [&](MatchDriver& m) {
            // The callback runs again on later frames, but the stacks may be arranged just once,
            // or the blinds already paid would be undone.
            if (set) return;
            set = true;
            // Seats 1 and 2 post the first blinds; the rest of their stacks moves to seat 0.
            m.seat(0).currChips +=
                m.seat(1).currChips - c.sbStack + m.seat(2).currChips - c.bbStack;
            // Seat 0's gain was worked out from the old stacks, so these are overwritten last.
            // Cutting a stack of 10000 to 50 moves 9950 to seat 0.
            m.seat(1).currChips = c.sbStack;
            m.seat(2).currChips = c.bbStack;
        };
        d.onDealt = [&](MatchDriver& m) {
            // Only the first deal counts: on the next one the blinds have moved to other seats.
            if (checked) return;
            checked = true;
            EXPECT_EQ(m.seat(1).currBet, c.sbBet) << c.name;
            EXPECT_EQ(m.seat(1).state, c.sbState) << c.name;
            EXPECT_EQ(m.seat(2).currBet, c.bbBet) << c.name;
            EXPECT_EQ(m.seat(2).state, c.bbState) << c.name;
        };
        d.Play(1);
        // Without this the test would pass even if no hand had been dealt and nothing compared.
        EXPECT_TRUE(checked) << c.name;
        EXPECT_TRUE(d.failures().empty()) << c.name << "\n" << Failures(d);
    }
}

TEST(Table, RunsTheBoardOutFaceUpWhenOnlyOneSeatCouldStillBet) {
    bool seen = false;
    // Whether the bot calls the all-in depends on the cards, so seeds are tried until one hand
    // shows the situation.
    for (std::uint64_t seed = 1; seed < 40 && !seen; ++seed) {
        MatchConfig config = Custom(2);
        config.seed = seed;
        config.policy = Policy::AllIn;
        MatchDriver d(config);
        // The human's stack is the shorter one, so a call leaves the bot chips behind.
        d.afterFrame = [&](MatchDriver& m) {
            GameManager& g = m.gm();
            // Applies only before the human has put in a chip of the first hand. The two stacks
            // still add up to 20000 afterwards.
            if (m.handsEnded() == 0 && g.handsDealt() == 1 && m.seat(0).currChips == 10000) {
                m.seat(0).currChips = 2000;
                m.seat(1).currChips = 18000;
            }
            // Skips frames where blinds are being posted or a seat has yet to act; the betting may
            // still change then.
            if (g.state == GameManager::State::Blind || g.GetReadyPlayers() != 0) return;
            int calling = 0, allIn = 0;
            for (const Player* p : g.players) {
                calling += p->isCalling() ? 1 : 0;
                allIn += p->isAllIn() ? 1 : 0;
            }
            // Lets through hands with someone all-in, at least two seats left and at most one of
            // them with chips to bet. One all-in and one caller pass; one all-in and two callers
            // don't, as the callers could bet against each other.
            if (allIn == 0 || calling + allIn < 2 || calling > 1) return;
            seen = true;
            EXPECT_EQ(g.awaitedSeat(), -1) << "nobody may be asked to act";
            for (const Player* p : g.players) {
                if (!p->isCalling() && !p->isAllIn()) continue;
                EXPECT_TRUE(p->cards[0]->IsFaceUp() && p->cards[1]->IsFaceUp()) << p->name;
            }
        };
        d.Play(1);
        EXPECT_TRUE(d.failures().empty()) << Failures(d);
    }
    // Guards against a run in which no seed reached the checks above.
    EXPECT_TRUE(seen) << "no seed gave an all-in called with chips behind";
}

TEST(Table, OffersRaisesWithinTheLimits) {
    MatchConfig config = Custom(4);
    config.potLimit = true;
    MatchDriver d(config);
    // One frame is run first, before the seats are changed by hand.
    d.app().Frames(1);
    GameManager& g = d.gm();
    // Freeze a betting round by hand: pot 1000, the opponent has 200 in front.
    auto arrange = [&](int potBySeat3, State seat1, State seat2) {
        for (int i = 0; i < 4; ++i) {
            d.seat(i).totalBet = 0;
            d.seat(i).currBet = 0;
            d.seat(i).currChips = 5000;
        }
        d.seat(3).totalBet = potBySeat3;
        d.seat(3).state = State::Fold;
        d.seat(1).currBet = 200;
        d.seat(1).state = seat1;
        d.seat(2).state = seat2;
        d.seat(0).state = State::Ready;
        g.minRaise = 200;
    };
    arrange(1000, State::Call, State::Fold);
    g.currPlayer = 0;
    // The cap is the bet to match plus the pot as it would be after calling: 1000 in the pot, 200
    // in front of seat 1 and 200 for the call make 1400, and 200 on top gives 1600.
    EXPECT_EQ(g.TurnOffer(200, false).maxBet, 1600) << "200 + (1000 + 200 + 200 - 0)";
    // The lowest raise is the bet to match plus minRaise: 200 + 200.
    EXPECT_EQ(g.TurnOffer(200, false).minBet, 400);

    arrange(2790, State::Call, State::Ready);
    g.currPlayer = 2;
    // Bets still in front of the seats count towards the pot: 2790 from seat 3 and 200 from seat
    // 1.
    EXPECT_EQ(g.GetTotalPot(), 2990);
    // With true as the second argument a tenth of the pot is added to the minimum, rounded down:
    // 2990 / 10 = 299.
    EXPECT_EQ(g.TurnOffer(200, true).minBet, 699) << "200 + 200 + 2990 / 10";

    // The one opponent left is all-in, so the offer shrinks to the call: minimum and maximum are
    // both 200.
    arrange(1000, State::AllIn, State::Fold);
    g.currPlayer = 0;
    EXPECT_EQ(g.TurnOffer(200, false).minBet, 200) << "nobody could answer a raise";
    EXPECT_EQ(g.TurnOffer(200, false).maxBet, 200);
}

TEST(Table, OrdersContendersByHandThenContributionThenSeat) {
    MatchDriver d(Custom(5));
    d.app().Frames(1);
    struct SeatSetup {
        State state;
        int rank, totalBet;
    };
    // Three seats tie at rank 300. Seat 1 comes first because it put in only 100, then seats 0 and
    // 4 with 400 each in seat order, then seat 3 with the weaker 2000. Seat 2 has the best rank
    // but folded, so it is left out.
    const SeatSetup seats[5] = {{State::Call, 300, 400},
                                {State::AllIn, 300, 100},
                                {State::Fold, 1, 400},
                                {State::Call, 2000, 400},
                                {State::AllIn, 300, 400}};
    for (int i = 0; i < 5; ++i) {
        d.seat(i).state = seats[i].state;
        d.seat(i).currRank = seats[i].rank;
        d.seat(i).totalBet = seats[i].totalBet;
    }
    EXPECT_EQ(d.gm().ContenderOrder(), (std::vector<int>{1, 0, 4, 3}));
}

TEST(Table, CountsAPlayedHandOnlyWhenTheHumanStayedPastTheFirstRound) {
    const std::pair<Policy, int> cases[] = {
        {Policy::Fold, 0}, {Policy::Call, 1}, {Policy::AllIn, 1}};
    for (const auto& [policy, played] : cases) {
        MatchConfig config;
        config.policy = policy;
        MatchDriver d(config);
        // Starts at a value no case expects, so a hand end that never comes fails each case,
        // including the one that expects 0.
        int stored = -1;
        d.onHandEnd = [&](MatchDriver&) { stored = StatManager::GetHandsPlayed(); };
        d.Play(1);
        EXPECT_EQ(stored, played) << "policy " << static_cast<int>(policy);
    }
}

TEST(Table, TimesOutASilentHumanWhenTheCountdownRunsOut) {
    MatchConfig config = Custom(3);
    config.timeLimit = 10;
    MatchDriver d(config);
    // The empty handler takes the turn and does nothing, which leaves the seat waiting until its
    // time is up.
    d.onTurn = [](MatchDriver&, const HUD::Turn&) {};
    // First hand: the human is dealer and faces the big blind.
    ASSERT_TRUE(d.app().RunUntil([&] { return d.gm().awaitedSeat() == 0; }, 100));
    // The wait of 12 is a little longer than the limit of 10, so the fold has to come from the
    // countdown.
    EXPECT_TRUE(d.app().RunUntil([&] { return d.seat(0).isFolding(); }, 12));
    d.Play(1);
    EXPECT_TRUE(d.failures().empty()) << Failures(d);
}

// With a bot playing the human's seat and a time limit shorter than a bot's
// thinking, the seat's countdown never starts, so it never acts for the bot:
// every action of seat 0 comes in its own turn (the driver checks that).
TEST(Table, AutoplayedHumanSeatHasNoCountdown) {
    MatchConfig config = Custom(4);
    config.policy = Policy::Bot;
    config.timeLimit = 1;
    MatchDriver d(config);
    int seatZeroTurns = 0;
    d.afterFrame = [&](MatchDriver& m) {
        if (m.gm().currPlayer == 0 && m.seat(0).isReady()) ++seatZeroTurns;
        // A negative currTime means that no countdown is running for the seat.
        EXPECT_LT(m.seat(0).currTime, 0.f) << "a countdown runs for the bot";
    };
    d.Play(15);
    // Proves that seat 0 did have turns, since the countdown check says little about a seat that
    // is never asked.
    EXPECT_GT(seatZeroTurns, 0);
    EXPECT_TRUE(d.failures().empty()) << Failures(d);
    // The match may be decided before 15 hands are played, which is fine too.
    EXPECT_TRUE(d.handsEnded() == 15 || d.over());
}

}  // namespace

namespace {

// Hint lines of actions and settlements, without their colour.
std::vector<std::string> ActionLines() {
    std::vector<std::string> lines;
    for (const std::string& line : Hints::GetHistory()) {
        // Searching backwards from position 0 can match only at the start of the line, so this
        // keeps lines that begin with the tag. It has to look at the raw line, before the markup
        // is stripped.
        if (line.rfind(Hints::kActionTag, 0) != 0) continue;
        lines.push_back(eng::StripMarkup(line));
    }
    return lines;
}

// Compares whole lines, so a sentence with extra text before or after it doesn't count as found.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

// Every action reads as a sentence of its own: blinds, calls and raises are
// no longer reported as bets.
TEST(Table, NamesEveryActionInASentenceOfItsOwn) {
    struct Case {
        Policy policy;
        const char* humanLine;  // after the human's name
    };
    for (const Case& c :
         {Case{Policy::Call, " calls 200"}, Case{Policy::Raise, " raises to 400"},
          Case{Policy::AllIn, " goes all-in with 10000"}, Case{Policy::Fold, " folds"}}) {
        MatchDriver d(Custom(3));
        // First hand with three seats: the human deals and acts first, facing the big blind.
        bool first = true;
        d.onTurn = [&](MatchDriver& m, const HUD::Turn& turn) {
            // Only the human's first turn plays the action under test. Later turns call, so the
            // hand runs on to a settlement.
            const Policy now = first ? c.policy : Policy::Call;
            first = false;
            if (now == Policy::Call) m.gm().BetAction(turn.callAmount);
            // The lowest raise over a big blind of 200 is 400, which is the amount the expected
            // line names.
            if (now == Policy::Raise) m.gm().BetAction(turn.minBet);
            if (now == Policy::AllIn) m.gm().BetAction(turn.chips);
            if (now == Policy::Fold) m.gm().FoldAction();
        };
        std::vector<std::string> lines;
        // The lines are copied as the hand ends, so the checks below don't depend on what the
        // history holds later.
        d.onHandEnd = [&](MatchDriver&) { lines = ActionLines(); };
        d.Play(1);
        const std::string sb = d.seat(1).GetName(), bb = d.seat(2).GetName(),
                          me = d.seat(0).GetName();
        EXPECT_TRUE(Has(lines, sb + " posts the small blind: 100")) << c.humanLine;
        EXPECT_TRUE(Has(lines, bb + " posts the big blind: 200")) << c.humanLine;
        EXPECT_TRUE(Has(lines, me + c.humanLine)) << c.humanLine;
        for (const std::string& line : lines) {
            // A text id left in a line would mean that its text was not looked up or not found.
            EXPECT_EQ(line.find("TID_"), std::string::npos) << line;
            EXPECT_EQ(line.find(" : "), std::string::npos) << "a glued line: " << line;
        }
        const bool named = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find(" wins ") != std::string::npos ||
                   l.find(" split the pot") != std::string::npos;
        });
        EXPECT_TRUE(named) << "the settlement names its winner";
        EXPECT_TRUE(d.failures().empty()) << Failures(d);
    }
}

// The pot in the amounts different seats can win, and the settlement naming
// each pot's winners with their share: on a table of pot situations every
// pot label, line and payout adds up to the pot. Seats: {totalBet, state,
// rank}; seat i is named "S<i>", the odd chip goes from seat 0 on.
TEST(Table, SplitsThePotIntoSidePotsAndNamesEveryWinner) {
    struct Seat {
        int totalBet;
        State state;
        int rank;
    };
    // layers lists the main pot first, then the side pots from the lowest up. Chips nobody matched
    // are in no layer; they show only in line, as taken back.
    struct Case {
        const char* name;
        std::vector<Seat> seats;
        std::vector<int> layers;
        std::string line;
    };
    const State A = State::AllIn, C = State::Call, F = State::Fold;
    // Folded chips fall into the layers they reach. With 50 all-in, two calls of 150 and folds at
    // 30 and 100, the main pot is 3 * 50 + 30 + 50 = 230 and the side pot 2 * 100 + 50 = 250. The
    // rank in a line is a hand class, not the seat's number: 1 reads "Rank 0", while 2 and 3 both
    // read "Rank 1". A pot that only one seat can win names no hand.
    const Case cases[] = {
        {"no all-in: one pot",
         {{100, C, 1}, {100, C, 2}, {20, F, 0}},
         {220},
         "S0 wins 220 (Rank 0)"},
        {"everybody folds to a bet: the bet goes back",
         {{300, C, 1}, {100, F, 0}, {50, F, 0}},
         {250},
         "S0 wins 250 \u00b7 S0 takes back 200"},
        {"one short all-in, the shortest wins",
         {{50, A, 1}, {100, C, 2}, {100, C, 3}, {20, F, 0}},
         {170, 100},
         "S0 wins the main pot: 170 (Rank 0) \u00b7 S1 wins a side pot: 100 (Rank 1)"},
        {"a short all-in, the side pot's winner also has chips nobody matched",
         {{50, A, 1}, {300, C, 2}, {200, C, 3}},
         {150, 300},
         "S0 wins the main pot: 150 (Rank 0) \u00b7 S1 wins a side pot: 300 (Rank 1) \u00b7 S1 "
         "takes back 100"},
        {"two all-ins at different depths and a bet nobody matched",
         {{50, A, 2}, {100, A, 1}, {200, C, 3}},
         {150, 100},
         "S1 wins the main pot: 150 (Rank 0) \u00b7 S1 wins a side pot: 100 (Rank 0) \u00b7 S2 "
         "takes back 100"},
        {"three all-ins at different depths",
         {{40, A, 4}, {80, A, 3}, {120, A, 2}, {200, C, 1}},
         {160, 120, 80},
         "S3 wins the main pot: 160 (Rank 0) \u00b7 S3 wins a side pot: 120 (Rank 0) \u00b7 S3 "
         "wins a side pot: "
         "80 (Rank 0) \u00b7 S3 takes back 80"},
        {"folded chips in every layer",
         {{50, A, 1}, {150, C, 2}, {150, C, 3}, {30, F, 0}, {100, F, 0}},
         {230, 250},
         "S0 wins the main pot: 230 (Rank 0) \u00b7 S1 wins a side pot: 250 (Rank 1)"},
        {"folded chips above the short stack, one seat left to win them",
         {{100, A, 2}, {300, C, 1}, {300, F, 0}},
         {300, 400},
         "S1 wins the main pot: 300 (Rank 0) \u00b7 S1 wins a side pot: 400"},
        {"the same, the short stack wins the main pot",
         {{100, A, 1}, {300, C, 2}, {300, F, 0}},
         {300, 400},
         "S0 wins the main pot: 300 (Rank 0) \u00b7 S1 wins a side pot: 400"},
        {"an even split",
         {{75, C, 3}, {75, C, 3}, {10, F, 0}},
         {160},
         "S0 and S1 split the pot: 80 each (Rank 1)"},
        {"a split with an odd chip",
         {{75, C, 3}, {75, C, 3}, {11, F, 0}},
         {161},
         "S0 wins 81 (Rank 1) \u00b7 S1 wins 80 (Rank 1)"},
        {"a split main pot, the side pot to one",
         {{50, A, 1}, {100, C, 1}, {100, C, 2}},
         {150, 100},
         "S0 and S1 split the main pot: 75 each (Rank 0) \u00b7 S1 wins a side pot: 100 (Rank 0)"},
        {"a split side pot",
         {{50, A, 1}, {100, C, 2}, {100, C, 2}, {25, F, 0}},
         {175, 100},
         "S0 wins the main pot: 175 (Rank 0) \u00b7 S1 wins a side pot: 50 (Rank 1) \u00b7 S2 wins "
         "a side pot: "
         "50 (Rank 1)"},
    };
    MatchDriver d(Custom(5));
    // Stops the table while it waits for the human. No frame runs in the loop below, so the values
    // set by hand stay as they are.
    ASSERT_TRUE(d.app().RunUntil([&] { return d.gm().awaitedSeat() == 0; }, 100));
    for (const Case& c : cases) {
        std::vector<PotShare> shares;
        int pot = 0;
        for (int i = 0; i < 5; ++i) {
            Player& p = d.seat(i);
            // Seats a case doesn't list are folded with nothing bet, so cases of two to five seats
            // share one table of five.
            const bool used = i < static_cast<int>(c.seats.size());
            const Seat s = used ? c.seats[static_cast<std::size_t>(i)] : Seat{0, F, 0};
            p.totalBet = s.totalBet;
            p.currBet = 0;
            p.state = s.state;
            p.currRank = s.rank;
            p.name = "S" + std::to_string(i);
            // The same values go to the seats and to shares, so the table's own labels can be
            // compared with a split worked out apart from it.
            shares.push_back({s.totalBet, s.rank, s.state != F});
            pot += s.totalBet;
        }
        EXPECT_EQ(d.gm().PotLayers(), c.layers) << c.name;
        const PotSplit split = SplitPots(shares, 0, true);
        EXPECT_EQ(d.gm().Announcement(split), c.line) << c.name;
        // Everything adds up: the labels and the returned chips to the pot,
        // each pot's shares to its label, the payouts to the division's.
        int labelled = 0, returned = 0;
        for (const Pot& p : split.pots) {
            labelled += p.amount;
            int shared = 0;
            for (const int share : p.shares) shared += share;
            EXPECT_EQ(shared, p.amount) << c.name;
        }
        for (const int r : split.returned) returned += r;
        // For bets of 50, 100 and 200 the labels are 150 and 100 and the last seat takes back 100,
        // which makes up the 350 put in.
        EXPECT_EQ(labelled + returned, pot) << c.name;
        // The pot on show leaves out the chips that will be given back.
        EXPECT_EQ(d.gm().ShownPot(), labelled) << c.name;
        EXPECT_EQ(split.paid, DividePot(shares, 0)) << c.name;
    }
}

// At an open table a busted bot's replacement never takes the name of a bot
// still seated, so every line names one seat.
TEST(Table, ARefilledSeatNeverSharesANameWithASeatedBot) {
    MatchConfig config = Custom(9);
    config.openTable = true;
    MatchDriver d(config);
    int checked = 0;
    d.onHandStart = [&](MatchDriver& m) {
        std::set<std::string> names;
        for (int i = 0; i < GameManager::kSeatCount; ++i) {
            if (!m.seat(i).isActive()) continue;
            // Inserting a name that is already in the set reports false, so the second seat with
            // the same name fails.
            EXPECT_TRUE(names.insert(m.seat(i).GetName()).second)
                << m.seat(i).GetName() << " twice at hand " << m.gm().handsDealt();
        }
        ++checked;
    };
    // Seat 1 stays while the others bust two at a time: the refills run
    // round the names again and again past the one still seated.
    d.onHandEnd = [&](MatchDriver& m) {
        const int hand = m.gm().handsDealt();
        // The two picks are always different seats from 2 to 8, as their offsets differ by 3
        // modulo 7. Hand 1 takes out seats 3 and 6, hand 2 seats 4 and 7. Seats 0 and 1 are never
        // picked.
        for (const int s : {2 + hand % 7, 2 + (hand + 3) % 7}) {
            if (m.seat(s).isActive()) Bust(m, s);
        }
    };
    d.Play(60);
    // Shows that the names were compared at the start of at least 60 hands.
    EXPECT_GE(checked, 60);
    EXPECT_TRUE(d.failures().empty()) << Failures(d);
}

TEST(Table, FastGameHalvesTheTableWaitsOnlyWhenChosen) {
    MatchDriver d(Custom(3));
    EXPECT_FALSE(GameManager::IsFastGame());
    EXPECT_FLOAT_EQ(GameManager::Pace(1.5f), 1.5f);
    GameManager::ToggleGameSpeed();
    EXPECT_TRUE(GameManager::IsFastGame());
    EXPECT_FLOAT_EQ(GameManager::Pace(1.5f), 0.75f);
    // Two whole hands at the fast pace must still run without a failure.
    d.Play(2);
    EXPECT_TRUE(d.failures().empty()) << Failures(d);
}

// The seats' pills and chip flights keep pace with the game speed too: at
// Fast a pill shows half as long and the chips fly twice as fast.
TEST(Table, FastGameAlsoShortensThePillsAndTheChipFlights) {
    // Both arrays are indexed by fast: entry 0 is the normal speed, entry 1 the fast one.
    double pillFor[2] = {0, 0}, flightFor[2] = {0, 0};
    for (const bool fast : {false, true}) {
        MatchConfig config = Custom(3);
        // Times are read once a frame, so short frames keep the reading error near 1/120 of a
        // second, well inside the tolerance of 0.03.
        config.frameTime = 1.f / 120;
        config.fastGame = fast;
        MatchDriver d(config);
        Player& seat = d.seat(1);
        // -1 stands for not started yet.
        double pillSince = -1, flightSince = -1;
        d.afterFrame = [&](MatchDriver&) {
            const double now = eng::Time::time();
            const bool pill = seat.actionObj->activeSelf();
            if (pill && pillSince < 0) pillSince = now;
            // Records the first pill only: once the entry is no longer 0, later pills leave it
            // alone.
            if (!pill && pillSince >= 0 && pillFor[fast] == 0) pillFor[fast] = now - pillSince;
            // A flight: the bet's chips away from their place until they are hidden.
            const bool away = !(seat.betImage->node().GetPosition() == seat.betPos);
            if (seat.betObj->activeSelf() && away && flightSince < 0) flightSince = now;
            // The flight ends when the bet is hidden. As with the pill, only the first one is
            // measured.
            if (!seat.betObj->activeSelf() && flightSince >= 0 && flightFor[fast] == 0)
                flightFor[fast] = now - flightSince;
        };
        d.Play(1);
        EXPECT_TRUE(d.failures().empty()) << Failures(d);
    }
    EXPECT_NEAR(pillFor[0], 1, 0.03);
    EXPECT_NEAR(pillFor[1], 0.5, 0.03);
    // Two flights that were never seen would both be 0 and would pass the comparison below.
    EXPECT_GT(flightFor[0], 0);
    EXPECT_NEAR(flightFor[1], flightFor[0] / 2, 0.03);
}

TEST(Table, ShowsTheTimeBarOnlyWithATimeLimit) {
    for (const int limit : {0, 10}) {
        MatchConfig config = Custom(3);
        config.timeLimit = limit;
        MatchDriver d(config);
        // The bar is looked at during the human's turn, the moment when a limit would make it
        // show.
        ASSERT_TRUE(d.app().RunUntil([&] { return d.gm().awaitedSeat() == 0; }, 100));
        eng::Node* bar = d.app().Find("Table/Seats/0/TimeBar");
        // The bar must exist without a limit too; only its visibility may differ.
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->activeInHierarchy(), limit > 0) << "limit " << limit;
    }
}
