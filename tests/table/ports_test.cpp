// The table's ports on a bare table: seats and card places built by hand, no
// scene, no views above the table, and each port a fake of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/time.h"
#include "os/headless/headless.h"
#include "os/store.h"
#include "table/game_manager.h"
#include "table/hand_history.h"
#include "table/match_snapshot.h"
#include "table/player.h"
#include "table/table_ports.h"

namespace {

// A card place that only keeps its card: no pictures, no animation.
class BareCard : public CardPlace {
public:
    void Reset() override {
        card_.reset();
        faceUp_ = false;
        glow_ = false;
        node().SetActive(false);
    }
    void SetGlow(bool val) override { glow_ = val; }
    void SetCard(std::optional<Card> newCard) override {
        card_ = newCard;
        faceUp_ = false;
        node().SetActive(card_.has_value());
    }
    const std::optional<Card>& GetCard() const override { return card_; }
    void Flip() override { faceUp_ = card_.has_value(); }
    bool IsEmpty() const override { return !card_.has_value(); }
    bool IsFaceUp() const override { return faceUp_; }

private:
    std::optional<Card> card_;
    bool faceUp_ = false;
    bool glow_ = false;
};

// Counts what a listener hears; optionally leaves its table on a hint.
struct Counter : TableListener {
    int hands = 0;
    int hints = 0;
    int lines = 0;
    int sounds = 0;
    std::vector<TableMoment> moments;
    std::function<void(Counter&)> onHint;
    void OnHandEnd(const GameManager&) override { ++hands; }
    void OnHint(int) override {
        ++hints;
        if (onHint) onHint(*this);
    }
    void OnLine(const std::string&) override { ++lines; }
    void OnSound(const eng::AudioClipRef&) override { ++sounds; }
    void OnMoment(TableMoment m, int) override { moments.push_back(m); }
};

// A table of nine seats with two card places each, a board, a pot picture
// and a chip picture per seat (the chips fly between them), and nothing else.
class BareTable : public ::testing::Test {
protected:
    void SetUp() override {
        eng::HeadlessApp::Options options;
        options.frameTime = 4.f;  // longer than any wait: one frame per wait
        app_ = std::make_unique<eng::HeadlessApp>(options);
        GameManager::isDefaultGame = true;
        GameManager::autoplay = false;
        GameManager::resumeFrom.reset();
        eng::Time::SetTimeScale(1);
        eng::Random::Seed(7);
    }
    void TearDown() override {
        app_.reset();
        GameManager::autoplay = false;
    }

    // Builds the table; wire runs before its first frame.
    GameManager& Build(const std::function<void(GameManager&)>& wire = {}) {
        app_->engine().RegisterScene("Bare", [this, wire](eng::Node& root) {
            auto* gm = root.AddComponent<GameManager>();
            gm->potImage = root.CreateChild("Pot")->AddComponent<eng::Image>();
            for (int i = 0; i < 5; ++i)
                gm->communityCards[i] = Place(root, "Board" + std::to_string(i));
            for (int s = 0; s < GameManager::kSeatCount; ++s) {
                eng::Node* seatNode = root.CreateChild("Seat" + std::to_string(s));
                auto* p = seatNode->AddComponent<Player>();
                p->betImage = seatNode->CreateChild("Chips")->AddComponent<eng::Image>();
                for (int c = 0; c < 2; ++c) p->cards.push_back(Place(*seatNode, std::to_string(c)));
                gm->players.push_back(p);
            }
            if (wire) wire(*gm);
        });
        app_->engine().LoadScene("Bare");
        return *GameManager::instance;
    }

    eng::HeadlessApp& app() { return *app_; }
    GameManager& gm() { return *GameManager::instance; }
    Player& seat(int i) { return *gm().players[static_cast<std::size_t>(i)]; }

    // Steps until the table waits for the human's answer.
    bool WaitForHumanTurn() {
        return app_->RunUntil([this] { return gm().awaitedSeat() == 0; }, 200);
    }

private:
    static CardPlace* Place(eng::Node& parent, const std::string& name) {
        eng::Node* n = parent.CreateChild(name);
        auto* place = n->AddComponent<BareCard>();
        n->SetActive(false);
        return place;
    }

    std::unique_ptr<eng::HeadlessApp> app_;
};

// With no port wired and a bot at seat 0, the table plays hand after hand:
// the bots by the neutral rule (check when free, else fold).
TEST_F(BareTable, PlaysAMatchWithNoListenerAndNoPort) {
    GameManager::autoplay = true;
    GameManager& g = Build();
    ASSERT_TRUE(app().RunUntil([&] { return g.handsDealt() >= 6 || g.gameOver != 0; }, 5000));
    EXPECT_TRUE(g.sequenceRunning() || g.gameOver != 0);
    long long chips = 0;
    for (const Player* p : g.players) chips += p->currChips + p->currBet + p->totalBet;
    EXPECT_EQ(chips, 6LL * 10000) << "the chips of six seats, neither made nor lost";
}

// A seat input that remembers what it was asked; the test answers for it.
struct FakeSeat : SeatInput {
    std::vector<TurnAsk> asks;
    int ended = 0;
    int results = 0;
    void AskAction(const TurnAsk& turn) override { asks.push_back(turn); }
    void EndAsk() override { ++ended; }
    void ShowResult(bool, const ResultBaseline&, float) override { ++results; }
};

TEST_F(BareTable, AsksTheSeatInputForTheHumansTurnAndTakesItsAnswer) {
    FakeSeat input;
    GameManager& g = Build([&](GameManager& t) { t.seatInput = &input; });
    for (int turn = 0; turn < 4; ++turn) {
        ASSERT_TRUE(WaitForHumanTurn()) << "turn " << turn;
        ASSERT_EQ(input.asks.size(), static_cast<std::size_t>(turn + 1));
        const TurnAsk& ask = input.asks.back();
        EXPECT_EQ(ask.callAmount, g.GetCurrBet() - seat(0).currBet);
        EXPECT_EQ(ask.chips, seat(0).currChips);
        EXPECT_EQ(ask.currBet, seat(0).currBet);
        EXPECT_LE(ask.minBet, ask.maxBet);
        // The human calls (or checks) as the controls would.
        g.BetAction(ask.callAmount);
        EXPECT_FALSE(seat(0).isReady());
        app().Frames(1);
        EXPECT_NE(g.awaitedSeat(), 0) << "the answer ended the turn";
    }
    EXPECT_EQ(input.ended, 0) << "an answered turn is not a time-out";
}

// The time-out rule lives in the table: a free check is taken, a call owed
// is folded, and the seat input is told to close its controls first.
TEST_F(BareTable, TimesOutByCheckingWhenFreeAndFoldingWhenOwed) {
    FakeSeat input;
    GameManager& g = Build([&](GameManager& t) { t.seatInput = &input; });
    bool sawOwed = false;
    bool sawFree = false;
    for (int turn = 0; turn < 60 && !(sawOwed && sawFree); ++turn) {
        ASSERT_TRUE(WaitForHumanTurn());
        const bool owed = g.GetCurrBet() > seat(0).currBet;
        if (owed && sawOwed) {
            // Called, so that later turns come with a free check.
            g.BetAction(g.GetCurrBet() - seat(0).currBet);
            app().Frames(1);
            continue;
        }
        const int chipsBefore = seat(0).currChips;
        const int endedBefore = input.ended;
        g.TimeOut();
        EXPECT_EQ(input.ended, endedBefore + 1);
        if (owed) {
            EXPECT_TRUE(seat(0).isFolding()) << "turn " << turn;
            sawOwed = true;
        } else {
            EXPECT_TRUE(seat(0).isCalling()) << "turn " << turn;
            EXPECT_EQ(seat(0).currChips, chipsBefore) << "a check costs nothing";
            sawFree = true;
        }
        g.TimeOut();  // the turn is answered: nothing more happens
        EXPECT_EQ(input.ended, endedBefore + 1);
        app().Frames(1);
    }
    EXPECT_TRUE(sawOwed);
    EXPECT_TRUE(sawFree);
}

// A script that deals fixed cards, makes every bot call, and keeps the hand
// out of the snapshot and the history.
struct FixedScript : TableScript {
    bool running = true;
    mutable int moves = 0;
    bool Running() const override { return running; }
    ScriptedDeal Deal() const override {
        ScriptedDeal d;
        if (!running) return d;
        d.hole.push_back({0, {CardSpec{12, 0}, CardSpec{12, 1}}});
        d.hole.push_back({1, {CardSpec{0, 2}, CardSpec{1, 3}}});
        d.board = {{12, 2}, {12, 3}, {3, 0}, {7, 1}, {9, 2}};
        return d;
    }
    std::optional<BotMove> Move(int, const BotInput& turn) const override {
        if (!running) return std::nullopt;
        ++moves;
        return BotMove{false, turn.callAmount};
    }
};

TEST_F(BareTable, DealsTheScriptsCardsAndKeepsTheHandOutOfTheRecord) {
    FixedScript script;
    Counter heard;
    GameManager& g = Build([&](GameManager& t) {
        t.script = &script;
        t.AddListener(heard);
    });
    GameManager::autoplay = true;
    ASSERT_TRUE(app().RunUntil([&] { return !seat(0).cards[0]->IsEmpty(); }, 1000));
    ASSERT_TRUE(app().RunUntil([&] { return !g.communityCards[4]->IsEmpty(); }, 1000));
    const auto id = [](const CardPlace* c) { return c->GetCard()->id(); };
    EXPECT_EQ(id(seat(0).cards[0]), 12);
    EXPECT_EQ(id(seat(0).cards[1]), 12 + 13);
    EXPECT_EQ(id(seat(1).cards[0]), 0 + 26);
    EXPECT_EQ(id(seat(1).cards[1]), 1 + 39);
    const int board[5] = {12 + 26, 12 + 39, 3, 7 + 13, 9 + 26};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(id(g.communityCards[i]), board[i]) << "board " << i;
    EXPECT_GT(script.moves, 0) << "the bots played the script's moves";
    EXPECT_EQ(heard.moments.front(), TableMoment::Intro1) << "a script starts with its intro";
    ASSERT_TRUE(app().RunUntil([&] { return heard.hands >= 1; }, 1000));
    EXPECT_FALSE(MatchSnapshot::Load().has_value()) << "a scripted hand is not snapshotted";
    EXPECT_EQ(HandHistory::Load().size(), 0u) << "nor recorded";

    // Once the script ends, chance deals and the hand is kept again.
    script.running = false;
    ASSERT_TRUE(app().RunUntil([&] { return heard.hands >= 2; }, 1000));
    EXPECT_TRUE(MatchSnapshot::Load().has_value());
    EXPECT_EQ(HandHistory::Load().size(), 1u);
}

// Listeners leave during a call, die while added, or join during a call:
// every other listener is still told, and no call reaches one that left.
TEST_F(BareTable, ListenersMayLeaveOrJoinDuringACallAndLeaveWhenTheyDie) {
    GameManager::autoplay = true;
    Counter first;
    Counter leaver;
    Counter last;
    Counter joiner;
    auto dying = std::make_unique<Counter>();
    GameManager& g = Build([&](GameManager& t) {
        t.AddListener(first);
        t.AddListener(leaver);
        t.AddListener(*dying);
        t.AddListener(last);
        t.AddListener(first);  // a second add changes nothing
    });
    leaver.onHint = [&](Counter& self) {
        g.RemoveListener(self);
        g.AddListener(joiner);
    };
    dying.reset();
    ASSERT_TRUE(app().RunUntil([&] { return first.hands >= 2; }, 2000));
    EXPECT_EQ(leaver.hints, 1) << "told once, then gone";
    EXPECT_EQ(last.hints, first.hints) << "the one after the leaver missed nothing";
    EXPECT_EQ(joiner.hints, first.hints - 1) << "a listener added during a call hears the next";
    EXPECT_EQ(last.hands, first.hands);
    EXPECT_GT(first.sounds, 0);
    EXPECT_GT(first.lines, 0);
}

}  // namespace
