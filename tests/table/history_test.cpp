// The match snapshot behind Continue and the hand history behind the replay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "os/headless/headless.h"
#include "os/log.h"
#include "table/hand_history.h"
#include "table/match_driver.h"
#include "table/match_snapshot.h"
#include "table/player.h"

namespace {

namespace fs = std::filesystem;

// The amounts add up, so a replay can be checked against them: seat 0 puts in 200 and seat 4 puts
// in 100 + 100, and the 400 paid to seat 0 leaves it at chips + 200 while seat 4 drops from 5000
// to 4800. The spaces and the percent sign in the name test the stored text, whose fields are
// separated by spaces.
HandRecord SampleHand(int chips) {
    HandRecord h;
    h.number = 1;
    h.seatCount = 9;
    h.dealer = 3;
    h.bigBlind = 200;
    h.seats = {{0, "Me and my 100% name", chips, chips + 200, {12, 25}, 0, HandRecord::kNoClass},
               {4, "Jack", 5000, 4800, {0, 1}, -1, HandRecord::kNoClass}};
    // The entry with seat -1 is no player's action: it moves the hand on to street 1, where seat 4
    // then folds.
    h.events = {{4, 0, 100, false},
                {0, 0, 200, false},
                {4, 0, 100, false},
                {-1, 1, 0, false},
                {4, 1, 0, true}};
    h.board = {2, 3, 4};
    h.payouts = {400, 0};
    return h;
}

TEST(HandHistoryTest, KeepsTheLastFiftyHandsNewestFirstAcrossARestart) {
    const fs::path dir =
        fs::temp_directory_path() / ("acehigh-history-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    eng::HeadlessApp::Options options;
    options.storePath = (dir / "settings.db").string();
    {
        eng::HeadlessApp app(options);
        for (int i = 1; i <= 60; ++i) {
            HandRecord h = SampleHand(1000 + i);
            HandHistory::Append(h);
            EXPECT_EQ(h.number, i);
        }
        app.Frames(1);
    }
    {
        eng::HeadlessApp app(options);
        const std::vector<HandRecord> kept = HandHistory::Load();
        ASSERT_EQ(kept.size(), 50u);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].number, 60 - static_cast<int>(i));
            EXPECT_EQ(kept[i].seats[0].startChips, 1000 + kept[i].number)
                << "each slot holds its own hand";
        }
        EXPECT_EQ(kept[0].seats[0].name, "Me and my 100% name");
        EXPECT_FALSE(eng::Prefs::HasKey("HandHistory50")) << "the ring never grows past its slots";

        // A damaged record is left out with one line; the rest still show.
        eng::Prefs::SetString(HandHistory::KeyOf(59), "AceHighHand 1 59 9 3 garbage");
        eng::LogCapture log;
        EXPECT_EQ(HandHistory::Load().size(), 49u);
        EXPECT_EQ(log.count("Hand history: leaving out"), 1u);

        // So is one that reads well but whose actions pay someone else: Jack
        // folds, yet the record has him take the pot (its chips still add up).
        HandRecord wrong = SampleHand(1000 + 58);
        wrong.number = 58;
        wrong.seats[0].endChips = wrong.seats[0].startChips - 200;
        wrong.seats[1].endChips = 5200;
        wrong.payouts = {0, 400};
        eng::Prefs::SetString(HandHistory::KeyOf(58), wrong.Encode());
        log.clear();
        EXPECT_EQ(HandHistory::Load().size(), 48u);
        EXPECT_EQ(log.count("Hand history: leaving out"), 2u) << "this one and the damaged one";
        EXPECT_EQ(log.count("leaving out " + HandHistory::KeyOf(58) +
                            ": its actions do not give its payouts"),
                  1u);
    }
    fs::remove_all(dir);
}

TEST(HandHistoryTest, ARecordSurvivesItsTextAndTheReplayPaysItsPot) {
    const HandRecord h = SampleHand(1000);
    const std::optional<HandRecord> back = HandRecord::Decode(h.Encode());
    ASSERT_TRUE(back.has_value());
    // Comparing the texts covers whatever Encode writes. A name spoiled by Encode itself could
    // still give the same text twice, so the name is also compared with its source.
    EXPECT_EQ(back->Encode(), h.Encode());
    EXPECT_EQ(back->seats[0].name, h.seats[0].name);
    const HandReplay replay(*back);
    EXPECT_EQ(replay.FinalStacks(), (std::vector<int>{1200, 4800}));
    // Step 4 takes in the street marker, the fourth event: the bets before it make 100 + 200 + 100
    // = 400, and three board cards show.
    const HandReplay::State flop = replay.At(4);
    EXPECT_EQ(flop.street, 1);
    EXPECT_EQ(flop.boardShown, 3);
    EXPECT_EQ(flop.pot, 400);
    for (const char* bad : {"", "AceHighHand", "AceHighHand 2 1 9 3 200 0", "x y z"}) {
        EXPECT_FALSE(HandRecord::Decode(bad).has_value()) << bad;
    }
}

// The lines the table posts during each hand.
struct LineLog : TableListener {
    std::vector<std::string> lines;
    void OnLine(const std::string& line) override { lines.push_back(line); }
};

// The replay tells every recorded hand in the table's own words: each action
// with the same amount (a call the chips it adds), and the end with the same
// announcement of every pot's winners.
TEST(HandReplayTest, TellsEachHandAsTheTableToldIt) {
    for (const Policy policy : {Policy::Random, Policy::Call, Policy::AllIn}) {
        SCOPED_TRACE(static_cast<int>(policy));
        MatchConfig config;
        config.seed = 23;
        config.policy = policy;
        config.defaultGame = false;
        config.players = 5;
        config.startingChips = 10000;
        config.bigBlind = 200;
        MatchDriver driver(config);
        LineLog log;
        driver.onHandStart = [&](MatchDriver& d) {
            log.lines.clear();
            d.gm().AddListener(log);
        };
        int compared = 0;
        int calls = 0;
        driver.onHandEnd = [&](MatchDriver&) {
            const std::vector<HandRecord> kept = HandHistory::Load();
            ASSERT_FALSE(kept.empty());
            const HandReplay replay(kept.front());
            std::vector<std::string> told;
            for (int step = 1; step <= replay.steps(); ++step) {
                std::string line = replay.Line(step);
                if (!line.empty()) told.push_back(std::move(line));
            }
            told.push_back(replay.Announcement());
            // The table also names the best hand alone as the cards turn.
            std::vector<std::string> said;
            for (const std::string& line : log.lines) {
                if (line.rfind("Rank ", 0) != 0) said.push_back(line);
            }
            EXPECT_EQ(told, said) << "hand " << kept.front().number;
            for (const std::string& line : said) calls += line.find(" calls ") != std::string::npos;
            ++compared;
        };
        // Matches where seat 0 calls everything end soon: play on in new ones.
        for (int round = 0; round < 20 && compared < 8; ++round) {
            if (driver.over()) driver.NextMatch();
            driver.Play(8 - compared);
        }
        EXPECT_TRUE(driver.failures().empty()) << driver.failures().front();
        EXPECT_GE(compared, 8);
        if (policy == Policy::Call) {
            EXPECT_GT(calls, 0);
        }
    }
}

// A snapshot as a match on a fresh six-seat table would write it.
MatchSnapshot SampleSnapshot() {
    MatchSnapshot s;
    s.matchId = 42;
    s.defaultGame = false;
    s.numPlayers = 3;
    s.startingChips = 3000;
    s.bigBlind = 100;
    s.timeLimit = 15;
    s.aiBluff = 500;
    s.aiAggro = 2500;
    s.potLimit = true;
    s.difficultyLevel = 1;
    s.blindsLevel = 0;
    for (int i = 0; i < 9; ++i) {
        MatchSnapshot::Seat seat;
        seat.inPlay = i < 3;
        seat.chips = i == 0 ? 4100 : i == 1 ? 3900 : i == 2 ? 1000 : 0;
        seat.name = i == 0 ? "Ana Lía" : i < 3 ? "Bot " + std::to_string(i) : "";
        seat.bot = i == 0 ? -1 : i + 4;
        seat.avatar = i == 0 ? 2 : i + 4;
        s.seats.push_back(seat);
    }
    s.dealer = 1;
    s.smallBlindSeat = 2;
    s.bigBlindSeat = 0;
    for (int b = 0; b < 19; ++b) s.bots.push_back(b);
    s.botID = 3;
    s.handsDealt = 17;
    s.matchTime = 321.5f;
    s.statShowdownsPlayed = 4;
    s.statFolds = 9;
    s.winStreak = 2;
    s.knockOuts = 1;
    s.botLevel = 2;
    return s;
}

TEST(MatchSnapshotTest, ASnapshotThatCannotBeReadIsDroppedWithOneLine) {
    const std::string good = SampleSnapshot().Encode();
    ASSERT_TRUE(MatchSnapshot::Decode(good).has_value());
    std::string wrongVersion = good;
    wrongVersion.replace(0, 15, "AceHighMatch 3 ");
    MatchSnapshot withDeal = SampleSnapshot();
    for (int id = 51; id >= 0; --id) withDeal.deal.push_back(id);
    const std::string dealt = withDeal.Encode();
    ASSERT_TRUE(MatchSnapshot::Decode(dealt).has_value());
    std::string cardTwice = dealt;  // the deck's last card (0) replaced by the first (51)
    cardTwice.replace(cardTwice.size() - 2, 2, " 51");
    std::string oldWithDeal = dealt;  // the older version has no deal after its record
    oldWithDeal.replace(0, 15, "AceHighMatch 1 ");
    std::string busted = good;  // the human without chips: the match was over
    busted.replace(busted.find("4100"), 4, "0000");
    const std::string cases[] = {
        "",
        "garbage",
        "AceHighMatch",
        wrongVersion,
        busted,
        good.substr(0, good.size() / 2),
        good + " 7",
        cardTwice,
        dealt.substr(0, dealt.size() - 3),  // 51 cards
        dealt + " 7",
        oldWithDeal,
        std::string("AceHighMatch 2 42 0 12 3000 100") +
            good.substr(good.find(" 15 ")),  // twelve players
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        eng::HeadlessApp app;
        eng::Prefs::SetString(MatchSnapshot::kKey, text);
        eng::LogCapture log;
        EXPECT_FALSE(MatchSnapshot::Load().has_value());
        EXPECT_EQ(log.count("Dropping the stored match"), 1u);
        EXPECT_FALSE(eng::Prefs::HasKey(MatchSnapshot::kKey));
        EXPECT_FALSE(MatchSnapshot::Load().has_value());
        EXPECT_EQ(log.count("Dropping the stored match"), 1u) << "once dropped it is gone";
    }
}

// A snapshot of the version before the bot levels reads as a Classic match.
TEST(MatchSnapshotTest, AFirstVersionSnapshotReadsAsClassic) {
    const std::string text = SampleSnapshot().Encode();
    ASSERT_EQ(text.substr(0, 15), "AceHighMatch 2 ");
    std::string first = "AceHighMatch 1 " + text.substr(15);
    // The level and the count of the deal's cards (none here) come last.
    first.erase(first.rfind(' '));
    first.erase(first.rfind(' '));
    const std::optional<MatchSnapshot> s = MatchSnapshot::Decode(first);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->botLevel, 0);
    EXPECT_EQ(MatchSnapshot::Decode(text)->botLevel, 2);
}

// The table continues a snapshot: the same seats, stacks and settings, the
// button moving on from the stored dealer, and the match plays to its end.
TEST(MatchSnapshotTest, AContinuedMatchStartsFromItsSnapshotAndPlaysToTheEnd) {
    const MatchSnapshot s = SampleSnapshot();
    MatchConfig config;
    config.seed = 99;
    config.policy = Policy::Random;
    config.resume = s;
    MatchDriver driver(config);
    bool checked = false;
    driver.onDealt = [&](MatchDriver& d) {
        if (checked) return;
        checked = true;
        const GameManager& g = d.gm();
        EXPECT_EQ(d.tableChips(), s.TableChips());
        for (int i = 0; i < 9; ++i) {
            const Player& p = d.seat(i);
            EXPECT_EQ(p.isActive(), s.seats[static_cast<std::size_t>(i)].inPlay) << i;
            if (p.isActive()) {
                EXPECT_EQ(p.name, s.seats[static_cast<std::size_t>(i)].name);
            }
        }
        EXPECT_EQ(g.dealer, 2) << "the button moves on from seat 1";
        EXPECT_EQ(g.handsDealt(), s.handsDealt + 1);
        EXPECT_FALSE(GameManager::isDefaultGame);
        EXPECT_EQ(GameManager::GetNumPlayers(), 3);
        EXPECT_EQ(GameManager::GetBigBlind(), 100);
        EXPECT_EQ(GameManager::GetStartingChips(), 3000);
        EXPECT_TRUE(GameManager::GetPotLimit());
        EXPECT_EQ(GameManager::GetTimeLimit(), 15);
        EXPECT_EQ(GameManager::GetAIBluff(), 500);
        EXPECT_EQ(g.settings().botLevel, 2) << "the match keeps its bot level";
        EXPECT_EQ(g.playerWonRound, 2);
        EXPECT_EQ(g.playersLose, 1);
        EXPECT_EQ(g.resultBaseline.folds, 9);
        EXPECT_GE(g.totalTime, 321.f);
        const std::optional<MatchSnapshot> now = MatchSnapshot::Load();
        ASSERT_TRUE(now.has_value()) << "the continued hand wrote its own snapshot";
        EXPECT_EQ(now->matchId, 42);
        EXPECT_EQ(now->TableChips(), s.TableChips());
    };
    driver.Play(2000);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(driver.over()) << "after " << driver.handsEnded() << " hands";
    EXPECT_TRUE(driver.failures().empty()) << driver.failures().front();
    EXPECT_FALSE(eng::Prefs::HasKey(MatchSnapshot::kKey)) << "the end of the match removes it";
}

TEST(MatchSnapshotTest, EveryHandStartsWithASnapshotOfTheTableBeforeTheBlinds) {
    MatchConfig config;
    config.seed = 5;
    config.defaultGame = false;
    config.players = 4;
    MatchDriver driver(config);
    int hands = 0;
    driver.onDealt = [&hands](MatchDriver& d) {
        const std::optional<MatchSnapshot> s = MatchSnapshot::Load();
        // A failed ASSERT leaves just this callback; the hand is then not counted, and the total
        // of 10 below fails as well.
        ASSERT_TRUE(s.has_value());
        const HandRecord& h = d.gm().handRecord();
        // The record's stacks are the ones before the blinds, as the snapshot's.
        for (const HandRecord::Seat& seat : h.seats)
            EXPECT_EQ(s->seats[static_cast<std::size_t>(seat.seat)].chips, seat.startChips);
        // The snapshot holds the count from before its own hand, so continuing from it deals that
        // hand number again, as 17 became 18 in the test above.
        EXPECT_EQ(s->handsDealt, d.gm().handsDealt() - 1);
        ++hands;
    };
    driver.Play(10);
    EXPECT_EQ(hands, 10);
}

// The cards a hand shows: each seat's hole cards, then the board as far as it went.
struct HandCards {
    std::vector<std::array<int, 2>> hole;
    std::vector<int> board;
};

HandCards CardsOf(const HandRecord& h) {
    HandCards c;
    for (const HandRecord::Seat& s : h.seats) c.hole.push_back(s.cards);
    c.board = h.board;
    return c;
}

// A hand continued from its snapshot (as after a kill mid-hand) is dealt
// the same hole cards and board, whatever the random source does since:
// killing the game cannot re-roll a bad hand.
TEST(MatchSnapshotTest, AContinuedHandIsDealtItsOwnCardsAgain) {
    MatchConfig config;
    config.seed = 11;
    config.policy = Policy::Call;
    std::optional<MatchSnapshot> taken;
    HandCards first;
    {
        MatchDriver driver(config);
        std::optional<MatchSnapshot> atDeal;
        // The first hand that reaches the river, so the whole board is compared.
        driver.onHandEnd = [&](MatchDriver& d) {
            if (!taken && d.gm().handRecord().board.size() == 5) {
                taken = atDeal;
                first = CardsOf(d.gm().handRecord());
            }
        };
        driver.onDealt = [&](MatchDriver&) { atDeal = MatchSnapshot::Load(); };
        for (int i = 0; i < 30 && !taken && !driver.over(); ++i) driver.Play(1);
    }
    ASSERT_TRUE(taken.has_value()) << "no hand reached the river";
    ASSERT_EQ(taken->deal.size(), 52u);
    const std::optional<MatchSnapshot> stored = MatchSnapshot::Decode(taken->Encode());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->deal, taken->deal);

    config.seed = 12345;  // another random source: only the snapshot decides the cards
    config.resume = *stored;
    std::optional<HandCards> second;
    {
        MatchDriver again(config);
        again.onHandEnd = [&](MatchDriver& d) {
            if (!second) second = CardsOf(d.gm().handRecord());
        };
        again.Play(1);
        EXPECT_TRUE(again.failures().empty()) << again.failures().front();
    }
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->hole, first.hole);
    ASSERT_LE(second->board.size(), first.board.size());
    EXPECT_TRUE(std::equal(second->board.begin(), second->board.end(), first.board.begin()))
        << "the board comes from the same cards";

    // A snapshot without a deal (from before the deal was kept) still continues, dealt afresh.
    config.resume->deal.clear();
    MatchDriver old(config);
    EXPECT_EQ(old.Play(1), 1);
    EXPECT_TRUE(old.failures().empty()) << old.failures().front();
}

// A name over the limit is cut on a character boundary wherever it meets a
// record: writing, reading and decoding one written before the limit. The
// record stays readable, so Continue and the history keep it.
TEST(MatchSnapshotTest, NamesOverTheLimitAreCutOnACharacterBoundaryNotRefused) {
    std::string longName;
    for (int i = 0; i < 100; ++i) longName += "\u20ac";  // 300 bytes, 3 a character
    const std::string cut = longName.substr(0, 255);     // 85 characters: 256 would split one

    MatchSnapshot s = SampleSnapshot();
    s.seats[0].name = longName;
    const std::optional<MatchSnapshot> back = MatchSnapshot::Decode(s.Encode());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->seats[0].name, cut);
    // Written whole by an older version: read and cut.
    std::string old = s.Encode();
    old.replace(old.find(cut), cut.size(), longName);
    const std::optional<MatchSnapshot> oldBack = MatchSnapshot::Decode(old);
    ASSERT_TRUE(oldBack.has_value());
    EXPECT_EQ(oldBack->seats[0].name, cut);

    HandRecord h = SampleHand(1000);
    h.seats[0].name = longName;
    std::string record = h.Encode();
    ASSERT_EQ(record.find(longName), std::string::npos);
    const std::optional<HandRecord> hand = HandRecord::Decode(record);
    ASSERT_TRUE(hand.has_value());
    EXPECT_EQ(hand->seats[0].name, cut);
    record.replace(record.find(cut), cut.size(), longName);
    const std::optional<HandRecord> oldHand = HandRecord::Decode(record);
    ASSERT_TRUE(oldHand.has_value());
    EXPECT_EQ(oldHand->seats[0].name, cut);
}

// Counters at the top of their range (or above it, written by hand) read as
// the largest int; a match continued from there keeps counting without
// wrapping and its next snapshot reads back.
TEST(MatchSnapshotTest, CountersAtTheirLimitAreClampedAndNeverWrap) {
    MatchSnapshot s = SampleSnapshot();
    s.handsDealt = 2147483647;
    s.winStreak = 2147483647;
    s.knockOuts = 2147483647;
    std::string text = s.Encode();
    const std::string max = " 2147483647 ";
    text.replace(text.find(max), max.size(), " 99999999999 ");  // hands dealt, beyond an int
    const std::optional<MatchSnapshot> back = MatchSnapshot::Decode(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->handsDealt, 2147483647);

    MatchConfig config;
    config.seed = 3;
    config.policy = Policy::Raise;
    config.resume = *back;
    MatchDriver driver(config);
    driver.Play(3);
    EXPECT_EQ(driver.gm().handsDealt(), 2147483647);
    EXPECT_GE(driver.gm().playerWonRound, 0);
    EXPECT_GE(driver.gm().playersLose, 0);
    if (!driver.over()) {
        const std::optional<MatchSnapshot> next = MatchSnapshot::Load();
        ASSERT_TRUE(next.has_value()) << "the next hand's snapshot reads back";
        EXPECT_EQ(next->handsDealt, 2147483647);
    }
    EXPECT_TRUE(driver.failures().empty()) << driver.failures().front();
}

}  // namespace
