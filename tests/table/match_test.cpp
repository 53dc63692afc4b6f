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
    config.seed = 20240611;
    MatchDriver driver(config);
    driver.Play(60);
    ASSERT_TRUE(driver.failures().empty()) << Failures(driver);
    EXPECT_EQ(driver.handsEnded(), 60);
    EXPECT_EQ(driver.LogHash(), 5024146771425638902ull) << "hands " << driver.handsEnded();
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

TEST_P(Soak, EveryHandKeepsTheTableInvariants) {
    int hands = 0;
    for (int match = GetParam(); hands < kHandsPerShard; match += kShards) {
        const MatchConfig config = SoakConfig(match);
        MatchDriver driver(config);
        hands += driver.Play(std::min(150, kHandsPerShard - hands));
        ASSERT_TRUE(driver.failures().empty()) << "match " << match << ":\n" << Failures(driver);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, ::testing::Range(0, kShards));

}  // namespace
