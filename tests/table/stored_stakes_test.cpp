// Matches played on stored values no set-up screen offers: the largest stacks
// and blinds an int holds, and statistics counters at their limit.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/prefs.h"
#include "progress/stat_manager.h"
#include "table/match_driver.h"
#include "table/player.h"

namespace {

TEST(StoredStakes, HugeStacksAndBlindsAreCappedSoNoBetOverflows) {
    for (Policy policy : {Policy::AllIn, Policy::Raise, Policy::Bot}) {
        for (bool potLimit : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(policy)) +
                         (potLimit ? " pot limit" : " no limit"));
            MatchConfig config;
            config.seed = 31 + static_cast<std::uint64_t>(policy);
            config.defaultGame = false;
            config.players = 9;
            config.startingChips = INT_MAX;
            config.bigBlind = INT_MAX;
            config.potLimit = potLimit;
            config.openTable = true;
            config.policy = policy;
            MatchDriver driver(config);
            EXPECT_EQ(GameManager::GetStartingChips(), 100000000);
            EXPECT_EQ(GameManager::GetBigBlind(), 100000000);
            EXPECT_GT(driver.Play(25), 0);
            EXPECT_TRUE(driver.failures().empty()) << ::testing::PrintToString(driver.failures());
            // Refilled bots never take the table beyond nine stacks.
            EXPECT_LE(driver.tableChips(), GameManager::kMaxTableChips);
        }
    }
}

TEST(StoredStakes, CountersAtTheIntLimitStayThereInsteadOfWrapping) {
    MatchConfig config;
    config.seed = 5;
    config.policy = Policy::Bot;
    MatchDriver driver(config);
    const char* counters[] = {"StatHandsPlayed",  "StatHandsWon", "StatShowdownsPlayed",
                              "StatShowdownsWon", "StatNumFolds", "StatNumAllIns",
                              "StatNumAllInWins"};
    for (const char* key : counters) eng::Prefs::SetInt(key, INT_MAX);
    // Posting a blind counts as a bet: proof that the counters were added to.
    driver.Play(40);

    ASSERT_TRUE(driver.failures().empty()) << ::testing::PrintToString(driver.failures());
    EXPECT_GT(StatManager::GetNumBets(), 0);
    for (const char* key : counters) EXPECT_EQ(eng::Prefs::GetInt(key, 0), INT_MAX) << key;
}

}  // namespace
