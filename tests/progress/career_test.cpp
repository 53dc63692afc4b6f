/*
 * Plays 3000 hands through the match driver and checks that levels, gold, achievements and popups
 * agree with one another. Two hooks do the watching: one runs after each frame and counts popups
 * as they open, the other runs after each hand and compares the level with the experience that
 * hand should give. After the last hand more frames let the waiting popups show, because the final
 * counts hold only once the queue is empty.
 */
#include <gtest/gtest.h>

#include <array>

#include "os/log.h"
#include "os/store.h"
#include "progress/achievement_manager.h"
#include "progress/avatar.h"
#include "progress/stat_manager.h"
#include "table/match_driver.h"

namespace {

using AM = AchievementManager;

// A career: default matches back to back with seat 0 on the bot rule, every
// frame watched for the meta-game's invariants.
TEST(Career, ThousandsOfHandsKeepTheMetaGameConsistent) {
    eng::LogCapture quiet;
    MatchConfig config;
    config.seed = 11;
    MatchDriver driver(config);
    ASSERT_NE(AM::instance, nullptr) << "the table creates the manager when it comes first";

    std::array<int, AM::AchiCount> popups{};
    int winPopups = 0;
    int goldLow = 0;
    long long experience = 0;
    int levelBefore = Avatar::GetPlayerLevel();
    std::vector<std::string> faults;
    driver.afterFrame = [&](MatchDriver&) {
        goldLow = std::min(goldLow, Avatar::GetPlayerGold());
        AM* m = AM::instance;
        // The timer equals kPopupSeconds only on the frame a popup opens, so each popup is counted
        // once.
        if (m == nullptr || m->timer() != AM::kPopupSeconds) return;
        if (m->shownId() == AM::Achi_WinRepetable)
            ++winPopups;
        else
            ++popups[static_cast<std::size_t>(m->shownId())];
    };
    driver.onHandEnd = [&](MatchDriver& d) {
        const GameManager& g = d.gm();
        // A lost hand gives 0, a win before the river 1 and a win at the river 3.
        const int exp = g.playerWonRound == 0 ? 0 : g.state != GameManager::State::River ? 1 : 3;
        experience += exp;
        if (Avatar::GetPlayerLevel() != levelBefore + exp) {
            faults.push_back("hand " + std::to_string(d.handsEnded()) + ": level " +
                             std::to_string(Avatar::GetPlayerLevel()) + " after " +
                             std::to_string(levelBefore) + " and " + std::to_string(exp) +
                             " experience");
        }
        // Taken from the real level, so one wrong hand gives one fault and not a fault for every
        // hand after it.
        levelBefore = Avatar::GetPlayerLevel();
    };

    int matches = 1;
    while (driver.handsEnded() < 3000 && driver.failures().empty()) {
        driver.Play(3000 - driver.handsEnded());
        if (driver.over()) {
            driver.NextMatch();
            ++matches;
        }
    }
    // Let the popups still waiting show.
    for (int i = 0; i < 400 && (!AM::instance->queue().empty() || AM::instance->timer() > 0); ++i)
        driver.app().Frames(1);

    // GoogleTest evaluates the message only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(driver.failures().empty()) << driver.failures().front();
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_GT(matches, 3);
    EXPECT_GE(goldLow, 0);
    // Each point of experience is one level, and the sum starts from 0.
    EXPECT_EQ(Avatar::GetPlayerLevel(), experience);
    EXPECT_EQ(winPopups, StatManager::GetHandsWon()) << "one popup for each won hand";
    int completed = 0;
    long long paid = 0;
    for (int id = 0; id < AM::AchiCount; ++id) {
        EXPECT_EQ(popups[static_cast<std::size_t>(id)], AM::IsCompleted(id) ? 1 : 0)
            << "achievement " << id;
        if (AM::IsCompleted(id)) {
            ++completed;
            paid += AM::GetAchiReward(id);
        }
    }
    EXPECT_EQ(Avatar::GetPlayerGold(), paid)
        << "nothing bought: the gold is what the achievements paid";
    EXPECT_GT(completed, 20);
}

}  // namespace
