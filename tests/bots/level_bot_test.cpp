// The levels above Classic at the real table and on views built by hand.
#include "bots/level_bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "bots/table_bots.h"
#include "table/match_driver.h"
#include "table/player.h"

namespace {

// Sits between the table and its bots and checks every decision of a level.
class Spy : public BotBrain {
public:
    Spy(GameManager& table, TableBots& bots) : table_(table), bots_(bots) {}

    BotMove Decide(const BotInput& in, int r) const override { return bots_.Decide(in, r); }

    BotChoice Choose(const SeatView& view, int level, unsigned seed) override {
        BotRandom random(seed);
        const BotChoice choice =
            DecideLevelMove(view, static_cast<BotLevel>(level), bots_.model(), random);
        if (swapHidden) CheckHiddenCardsDoNotCount(view, level, seed, choice);
        CheckLegal(view, choice);
        ++decisions;
        return choice;
    }

    bool swapHidden = false;
    int decisions = 0;
    int swaps = 0;

private:
    // Gives every other seat dealt in new cards from the deck, asks again, puts them back.
    void CheckHiddenCardsDoNotCount(const SeatView& view, int level, unsigned seed,
                                    const BotChoice& choice) {
        std::set<int> used;
        for (const Player* p : table_.players) {
            for (const CardPlace* c : p->cards) {
                if (c->GetCard()) used.insert(c->GetCard()->id());
            }
        }
        for (const CardPlace* c : table_.communityCards) {
            if (c->GetCard()) used.insert(c->GetCard()->id());
        }
        std::vector<int> spare;
        for (int id = 51; id >= 0; --id) {
            if (used.count(id) == 0) spare.push_back(id);
        }
        std::vector<std::pair<CardPlace*, Card>> saved;
        for (int i = 0; i < static_cast<int>(table_.players.size()); ++i) {
            if (i == view.seat) continue;
            for (CardPlace* c : table_.players[static_cast<std::size_t>(i)]->cards) {
                if (!c->GetCard() || spare.empty()) continue;
                saved.emplace_back(c, *c->GetCard());
                c->SetCard(Card::FromId(spare.back()));
                spare.pop_back();
            }
        }
        const SeatView again =
            table_.ViewOf(view.seat, view.toCall, table_.TurnOffer(view.toCall, true));
        BotRandom random(seed);
        const BotChoice other =
            DecideLevelMove(again, static_cast<BotLevel>(level), bots_.model(), random);
        EXPECT_EQ(other.move.fold, choice.move.fold) << "seat " << view.seat;
        EXPECT_EQ(other.move.amount, choice.move.amount) << "seat " << view.seat;
        EXPECT_EQ(other.thinkSeconds, choice.thinkSeconds);
        for (auto& [place, card] : saved) place->SetCard(card);
        if (!saved.empty()) ++swaps;
    }

    static void CheckLegal(const SeatView& v, const BotChoice& c) {
        const int chips = v.self().chips;
        const int a = c.move.amount;
        EXPECT_GE(c.thinkSeconds, 0.6f);
        EXPECT_LE(c.thinkSeconds, 3.f);
        if (c.move.fold) {
            EXPECT_GT(v.toCall, 0) << "a fold where checking was free";
            return;
        }
        const bool check = a == 0 && v.toCall == 0;
        const bool call = a == std::min(v.toCall, chips);
        const bool allIn = a >= chips;
        const bool raise = a >= v.minRaise && a <= v.maxRaise && a > v.toCall;
        EXPECT_TRUE(check || call || allIn || raise)
            << "add " << a << " to call " << v.toCall << " min " << v.minRaise << " max "
            << v.maxRaise << " chips " << chips;
        if (raise && !allIn && a != v.minRaise && a != v.maxRaise) {
            EXPECT_EQ((v.self().bet + a) % std::max(1, v.bigBlind / 2), 0)
                << "a raise to " << v.self().bet + a << " off the small blind";
        }
    }

    GameManager& table_;
    TableBots& bots_;
};

struct Table {
    int level;
    int players;
    int chips;
    int bigBlind;
    bool potLimit;
};

void PlayAt(const Table& t, int hands, bool swapHidden, std::uint64_t seed) {
    MatchConfig config;
    config.seed = seed;
    config.defaultGame = false;
    config.players = t.players;
    config.startingChips = t.chips;
    config.bigBlind = t.bigBlind;
    config.potLimit = t.potLimit;
    config.openTable = true;
    MatchDriver driver(config);
    GameManager::SetBotLevel(t.level);
    auto* bots = driver.gm().node().GetComponent<TableBots>();
    ASSERT_NE(bots, nullptr);
    Spy spy(driver.gm(), *bots);
    spy.swapHidden = swapHidden;
    driver.gm().brain = &spy;
    driver.Play(hands);
    EXPECT_TRUE(driver.failures().empty()) << driver.failures().front();
    EXPECT_GT(spy.decisions, hands / 2) << "the level decided the turns";
    if (swapHidden) {
        EXPECT_GT(spy.swaps, hands / 2);
    }
}

// The decision sees only its own seat: other seats' hidden cards never change it.
TEST(LevelBot, OtherSeatsHiddenCardsNeverChangeADecision) {
    const Table tables[] = {
        {2, 6, 10000, 200, false}, {1, 2, 4000, 100, false}, {2, 9, 10000, 100, true}};
    std::uint64_t seed = 11;
    for (const Table& t : tables) {
        SCOPED_TRACE(testing::Message() << t.players << " seats, level " << t.level);
        PlayAt(t, 25, true, seed++);
    }
}

// 2 to 9 seats, short and deep stacks, pot limit and no limit, stacks made
// uneven by play and side pots: every move is one the table takes as it is,
// sizes are rounded to the small blind, and the table's invariants hold.
TEST(LevelBot, EveryMoveIsLegalAtEveryKindOfTable) {
    const Table tables[] = {
        {2, 2, 10000, 200, false}, {1, 3, 1000, 200, false}, {2, 4, 10000, 20, true},
        {1, 5, 5000, 100, true},   {2, 7, 2000, 100, false}, {2, 9, 20000, 100, false},
    };
    std::uint64_t seed = 40;
    for (const Table& t : tables) {
        SCOPED_TRACE(testing::Message() << t.players << " seats, " << t.chips / t.bigBlind
                                        << " bb, pot limit " << t.potLimit);
        PlayAt(t, 40, false, seed++);
    }
}

// ---- Views built by hand ----

Card C(int rank, int suit) {
    return Card{rank, suit};
}

// Heads-up before the flop: seat 0 on the button and small blind, seat 1 the big blind.
SeatView HeadsUp(Card a, Card b) {
    SeatView v;
    v.seatCount = 2;
    v.dealer = v.smallBlindSeat = 0;
    v.bigBlindSeat = 1;
    v.bigBlind = 200;
    v.hole = {a, b};
    for (int i = 0; i < 2; ++i) {
        SeatView::Seat& s = v.seats[static_cast<std::size_t>(i)];
        s.dealt = true;
        s.chips = 20000 - (i == 0 ? 100 : 200);
        s.bet = i == 0 ? 100 : 200;
    }
    v.actions = {{0, 0, 100, false}, {1, 0, 200, false}};
    v.pot = 300;
    return v;
}

// Heads-up, seat 0 the big blind facing the small blind's raise to this
// total (the whole stack of 20000 at most).
SeatView BigBlindFacing(Card a, Card b, int to) {
    SeatView v = HeadsUp(a, b);
    v.dealer = v.smallBlindSeat = 1;
    v.bigBlindSeat = 0;
    v.seats[0] = {true, false, false, 19800, 200, 0};
    v.seats[1] = {true, false, to >= 20000, 20000 - to, to, 0};
    v.actions = {{1, 0, 100, false}, {0, 0, 200, false}, {1, 0, to - 100, false}};
    v.pot = 200 + to;
    v.toCall = to - 200;
    v.minRaise = std::min(19800, 2 * v.toCall);
    v.maxRaise = 19800;
    return v;
}

HandRecord Hand(std::vector<HandRecord::Event> events) {
    HandRecord h;
    h.seatCount = 2;
    h.bigBlind = 200;
    for (int i = 0; i < 2; ++i) {
        HandRecord::Seat s;
        s.seat = i;
        s.startChips = 20000;
        h.seats.push_back(s);
    }
    h.events = std::move(events);
    return h;
}

// Share of seeds on which the move matches.
float Share(const SeatView& v, const OpponentModel& model, bool (*matches)(const BotMove&)) {
    int hits = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        BotRandom random(seed);
        hits += matches(DecideLevelMove(v, BotLevel::Sharp, model, random).move) ? 1 : 0;
    }
    return static_cast<float>(hits) / 200.f;
}

// A player who always folds to a raise, or always goes all-in, is read
// within a few dozen hands and played against.
TEST(LevelBot, SharpPunishesAFolderAndAShoverWithinAFewDozenHands) {
    // Seat 1 folds to every open of seat 0's: junk opens from the button.
    OpponentModel folder;
    for (int i = 0; i < 30; ++i)
        folder.AddHand(
            Hand({{0, 0, 100, false}, {1, 0, 200, false}, {0, 0, 500, false}, {1, 0, 0, true}}));
    SeatView v = HeadsUp(C(5, 0), C(0, 1));  // seven-two offsuit
    v.toCall = 100;
    v.minRaise = 300;
    v.maxRaise = 19900;
    const auto raises = [](const BotMove& m) { return !m.fold && m.amount > 100; };
    EXPECT_LT(Share(v, OpponentModel{}, raises), 0.3f) << "an unknown player: seven-two is folded";
    EXPECT_GT(Share(v, folder, raises), 0.9f) << "the folder: every hand is an open";

    // Seat 1 shoves every hand: ace-eight calls it from the big blind.
    OpponentModel shover;
    for (int i = 0; i < 30; ++i)
        shover.AddHand(
            Hand({{1, 0, 100, false}, {0, 0, 200, false}, {1, 0, 19900, false}, {0, 0, 0, true}}));
    const SeatView b = BigBlindFacing(C(12, 0), C(6, 1), 20000);  // ace-eight offsuit
    const auto calls = [](const BotMove& m) { return !m.fold; };
    EXPECT_LT(Share(b, OpponentModel{}, calls), 0.3f) << "an unknown player's shove is respected";
    EXPECT_GT(Share(b, shover, calls), 0.7f) << "the shover is called";
}

// Against a loose player who never gives up to a bet after the flop, a call
// of a raise that leaves play behind is worth more than its equity now: the
// hands that hit the flop get paid. Against one who plays as many hands but
// folds to every bet, the same call is a fold.
TEST(LevelBot, SharpCallsRaisesWiderAgainstLooseStickyPlayers) {
    const auto seen = [](bool foldsToBets) {
        OpponentModel m;
        for (int i = 0; i < 30; ++i)
            m.AddHand(Hand({{1, 0, 100, false},
                            {0, 0, 200, false},
                            {1, 0, 100, false},
                            {0, 0, 0, false},
                            {0, 1, 200, false},
                            {1, 1, foldsToBets ? 0 : 200, foldsToBets}}));
        return m;
    };
    // The big blind, 100 big blinds deep, facing an open to three big blinds.
    const SeatView v = BigBlindFacing(C(6, 0), C(5, 0), 600);  // eight-seven suited
    const auto calls = [](const BotMove& m) { return !m.fold && m.amount == 400; };
    const float sticky = Share(v, seen(false), calls);
    const float folder = Share(v, seen(true), calls);
    EXPECT_GT(sticky, 0.6f) << "against the player who never folds";
    EXPECT_LT(folder, 0.2f) << "against the player who folds to bets";
}

// The same spot does not always get the same answer, and sizes are a
// player's: top pair on the flop facing a half-pot bet is called or raised,
// rarely folded, and not by one answer every time.
TEST(LevelBot, OneSpotGetsMixedAnswers) {
    SeatView v = HeadsUp(C(12, 0), C(9, 1));  // ace-jack
    v.street = 1;
    v.board = {C(12, 2), C(6, 3), C(1, 0), Card{}, Card{}};
    v.boardCount = 3;
    v.seats[0] = {true, false, false, 19400, 0, 600};
    v.seats[1] = {true, false, false, 18800, 600, 600};
    v.actions = {{0, 0, 100, false},
                 {1, 0, 200, false},
                 {0, 0, 500, false},
                 {1, 0, 400, false},
                 {1, 1, 600, false}};
    v.pot = 1800;
    v.toCall = 600;
    v.minRaise = 1200;
    v.maxRaise = 19400;
    std::map<int, int> answers;  // -1 fold, 0 call, 1 raise
    for (unsigned seed = 1; seed <= 300; ++seed) {
        BotRandom random(seed);
        const BotMove m = DecideLevelMove(v, BotLevel::Sharp, OpponentModel{}, random).move;
        ++answers[m.fold ? -1 : m.amount > v.toCall ? 1 : 0];
    }
    EXPECT_LT(answers[-1], 30) << "top pair is seldom folded to half the pot";
    EXPECT_GE(answers.size(), 2u);
    for (const auto& [answer, count] : answers) EXPECT_LE(count, 290) << "answer " << answer;
}

}  // namespace

namespace {

// Counts what the bots put in of their own will (not the blinds).
class BotBets : public TableListener {
public:
    int voluntary = 0;
    void OnHandStart(const GameManager&) override { actions_ = 0; }
    void OnAction(const GameManager&, int seat, int amount, bool fold) override {
        if (++actions_ > 2 && seat != 0 && !fold && amount > 0) ++voluntary;
    }

private:
    int actions_ = 0;
};

// Classic bots read the stored aggression at every decision: a value stored
// in the middle of a match counts from the next turn on.
TEST(ClassicBots, ReadTheStoredSlidersAtEveryDecision) {
    MatchConfig config;
    config.seed = 8;
    config.policy = Policy::Call;
    config.defaultGame = false;
    config.players = 4;
    MatchDriver driver(config);
    BotBets bets;
    driver.gm().AddListener(bets);
    driver.Play(6);
    EXPECT_GT(bets.voluntary, 0) << "with the default values the bots call and raise";
    // So low that every price is too high and no hand is keen enough to raise.
    GameManager::SetAIAggro(-100000);
    driver.Play(1);  // the hand under way may have started with the old value
    bets.voluntary = 0;
    driver.Play(6);
    EXPECT_EQ(bets.voluntary, 0) << "the bots now check or fold";
    EXPECT_TRUE(driver.failures().empty());
}

}  // namespace
