// The match snapshot behind Continue and the hand history behind the replay.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/log.h"
#include "platform/store.h"
#include "table/hand_history.h"
#include "table/match_driver.h"
#include "table/match_snapshot.h"
#include "table/player.h"

namespace {

namespace fs = std::filesystem;

HandRecord SampleHand(int chips) {
    HandRecord h;
    h.number = 1;
    h.seatCount = 9;
    h.dealer = 3;
    h.bigBlind = 200;
    h.seats = {{0, "Me and my 100% name", chips, chips + 200, {12, 25}, 0, HandRecord::kNoClass},
               {4, "Jack", 5000, 4800, {0, 1}, -1, HandRecord::kNoClass}};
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
    }
    fs::remove_all(dir);
}

TEST(HandHistoryTest, ARecordSurvivesItsTextAndTheReplayPaysItsPot) {
    const HandRecord h = SampleHand(1000);
    const std::optional<HandRecord> back = HandRecord::Decode(h.Encode());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Encode(), h.Encode());
    EXPECT_EQ(back->seats[0].name, h.seats[0].name);
    const HandReplay replay(*back);
    EXPECT_EQ(replay.FinalStacks(), (std::vector<int>{1200, 4800}));
    const HandReplay::State flop = replay.At(4);
    EXPECT_EQ(flop.street, 1);
    EXPECT_EQ(flop.boardShown, 3);
    EXPECT_EQ(flop.pot, 400);
    for (const char* bad : {"", "AceHighHand", "AceHighHand 2 1 9 3 200 0", "x y z"}) {
        EXPECT_FALSE(HandRecord::Decode(bad).has_value()) << bad;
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
    wrongVersion.replace(wrongVersion.find(" 2 "), 3, " 3 ");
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
    first.erase(first.rfind(' '));  // the level comes last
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
        ASSERT_TRUE(s.has_value());
        const HandRecord& h = d.gm().handRecord();
        // The record's stacks are the ones before the blinds, as the snapshot's.
        for (const HandRecord::Seat& seat : h.seats)
            EXPECT_EQ(s->seats[static_cast<std::size_t>(seat.seat)].chips, seat.startChips);
        EXPECT_EQ(s->handsDealt, d.gm().handsDealt() - 1);
        ++hands;
    };
    driver.Play(10);
    EXPECT_EQ(hands, 10);
}

}  // namespace
