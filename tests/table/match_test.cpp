#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>

#include "table/match_driver.h"
#include "table/player.h"

namespace {

std::string Failures(const MatchDriver& d) {
    std::string all;
    for (const std::string& f : d.failures()) all += f + "\n";
    return all;
}

// Any change in dealing, betting, the bots or the payouts changes this log.
TEST(SeededMatch, ReplaysToTheSameEventLog) {
    MatchConfig config;
    config.seed = 20240613;
    MatchDriver driver(config);
    driver.Play(60);
    ASSERT_TRUE(driver.failures().empty()) << Failures(driver);
    EXPECT_EQ(driver.handsEnded(), 60);
    EXPECT_EQ(driver.LogHash(), 7957155516798456994ull) << "hands " << driver.handsEnded();
}

// A hand that cannot end stops Play with a failure that says why, instead of
// stepping for ever: a turn of seat 0 nobody answers (game time runs), and a
// tutorial page nobody closes (game time stands still).
TEST(MatchDriverBounds, FailsInsteadOfSpinningWhenAHandCannotEnd) {
    struct Case {
        const char* name;
        bool tutorial;
        const char* message;
    };
    for (const Case& c :
         {Case{"unanswered turn", false, "s of game time (waiting for seat 0's turn)"},
          Case{"unclosed page", true, "frames"}}) {
        MatchConfig config;
        config.policy = Policy::Call;
        config.tutorial = c.tutorial;
        MatchDriver driver(config);
        driver.onTurn = [](MatchDriver&, const HUD::Turn&) {};
        driver.onPage = [](MatchDriver&, int) {};
        int ended = -1;
        EXPECT_NONFATAL_FAILURE(ended = driver.Play(3), c.message);
        EXPECT_EQ(ended, 0) << c.name;
        ASSERT_EQ(driver.failures().size(), 1u) << c.name << "\n" << Failures(driver);
        EXPECT_NE(driver.failures()[0].find("did not end"), std::string::npos)
            << driver.failures()[0];
        EXPECT_EQ(driver.Play(1), 0) << c.name << ": a stopped driver plays no further";
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr int kHandsPerShard = 200;  // the sanitizers are an order of magnitude slower
#else
constexpr int kHandsPerShard = 2000;
#endif
constexpr int kShards = 10;

// Mixed settings: every seat count, pot limit and open table on and off,
// every policy for seat 0, short stacks so seats bust and tables refill.
MatchConfig SoakConfig(int match) {
    MatchConfig c;
    c.seed = 7000 + static_cast<std::uint64_t>(match);
    c.defaultGame = match % 7 == 0;
    c.players = 2 + match % 8;
    c.potLimit = (match / 2) % 2 == 1;
    c.openTable = (match / 4) % 2 == 1;
    c.policy = static_cast<Policy>(match % 6);
    c.startingChips = 1000 + 500 * (match % 5);
    c.bigBlind = 20 * (1 + match % 4);
    c.timeLimit = match % 3 == 0 ? 10 : 0;
    return c;
}

class Soak : public ::testing::TestWithParam<int> {};

// The hand just ended, as recorded, played again through the table's rules
// (its bets, the streets' sweeps, the pot's division on the recorded cards):
// it must pay every seat what the table paid, and survive its stored text.
void ExpectReplayPaysAsTheTable(MatchDriver& d) {
    const HandRecord& h = d.gm().handRecord();
    ASSERT_FALSE(h.seats.empty());
    const std::vector<int> stacks = HandReplay(h).FinalStacks();
    for (std::size_t i = 0; i < h.seats.size(); ++i) {
        EXPECT_EQ(stacks[i], h.seats[i].endChips)
            << "seat " << h.seats[i].seat << " in " << h.Encode();
        // A busted seat may hold a new bot by now.
        if (h.seats[i].endChips > 0) {
            EXPECT_EQ(d.seat(h.seats[i].seat).currChips, h.seats[i].endChips);
        }
    }
    const std::optional<HandRecord> back = HandRecord::Decode(h.Encode());
    ASSERT_TRUE(back.has_value()) << h.Encode();
    EXPECT_EQ(back->Encode(), h.Encode());
}

TEST_P(Soak, EveryHandKeepsTheTableInvariants) {
    int hands = 0;
    for (int match = GetParam(); hands < kHandsPerShard; match += kShards) {
        const MatchConfig config = SoakConfig(match);
        MatchDriver driver(config);
        if (!config.tutorial) driver.onHandEnd = ExpectReplayPaysAsTheTable;
        hands += driver.Play(std::min(150, kHandsPerShard - hands));
        ASSERT_TRUE(driver.failures().empty()) << "match " << match << ":\n" << Failures(driver);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

}  // namespace
