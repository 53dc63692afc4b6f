/*
 * Checks the match settings by writing raw integers to the Prefs store and reading them back
 * through the static getters of GameManager, through the presets Advanced writes, and through the
 * buttons its screen lights. The flag GameManager::isDefaultGame decides whether the getters look
 * at the store at all, so a test that expects stored values from them clears it first. The slider
 * tests at the end are pure arithmetic and need neither the store nor the fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "bots/advanced.h"
#include "engine/prefs.h"
#include "os/headless/headless.h"
#include "os/log.h"
#include "table/game_manager.h"

namespace {

using eng::Prefs;

struct MatchSettings : ::testing::Test {
    eng::HeadlessApp app;
    // The flag is static and outlives the fixture, so a test that leaves it false would change
    // what the getters return in the next one.
    void TearDown() override { GameManager::isDefaultGame = true; }
};

TEST_F(MatchSettings, DefaultGameIgnoresTheStore) {
    for (const char* key :
         {"NumPlayers", "StartingChips", "BigBlind", "TimeLimit", "AIBluff", "AIAggro"}) {
        // 3 is playable for each of these keys and differs from each default, so the result shows
        // which source a getter used.
        Prefs::SetInt(key, 3);
    }
    // The switches are stored apart from the loop because a 3 would not turn OpenTable on: it
    // reads as true for 1 alone.
    Prefs::SetInt("OpenTable", 1);
    Prefs::SetInt("PotLimit", 1);
    // The store stays the same in both passes. The second pass proves the values were really there
    // while the first one returned defaults.
    for (bool defaultGame : {true, false}) {
        GameManager::isDefaultGame = defaultGame;
        const bool d = defaultGame;
        EXPECT_EQ(GameManager::GetNumPlayers(), d ? 6 : 3);
        EXPECT_EQ(GameManager::GetStartingChips(), d ? 10000 : 3);
        EXPECT_EQ(GameManager::GetBigBlind(), d ? 200 : 3);
        EXPECT_EQ(GameManager::GetTimeLimit(), d ? 0 : 3);
        EXPECT_EQ(GameManager::GetAIBluff(), d ? 1000 : 3);
        EXPECT_EQ(GameManager::GetAIAggro(), d ? 3000 : 3);
        EXPECT_EQ(GameManager::GetOpenTable(), !d);
        EXPECT_EQ(GameManager::GetPotLimit(), !d);
    }
}

TEST_F(MatchSettings, MendsStoredValuesTheTableCannotPlay) {
    GameManager::isDefaultGame = false;
    eng::LogCapture log;
    struct Case {
        const char* key;
        int stored;
        int (*get)();
        int expected;
    };
    // Two kinds of repair: a seat count moves to the nearest bound (1 becomes 2, 40 becomes
    // kSeatCount), while chips and blind fall back to their defaults of 10000 and 200. A negative
    // time limit becomes 0.
    const Case cases[] = {
        {"NumPlayers", 1, GameManager::GetNumPlayers, 2},
        {"NumPlayers", 40, GameManager::GetNumPlayers, GameManager::kSeatCount},
        {"StartingChips", 0, GameManager::GetStartingChips, 10000},
        {"BigBlind", -5, GameManager::GetBigBlind, 200},
        {"TimeLimit", -3, GameManager::GetTimeLimit, 0},
    };
    for (const Case& c : cases) {
        Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.get(), c.expected) << c.key << " " << c.stored;
    }
    Prefs::SetInt("OpenTable", 2);
    EXPECT_FALSE(GameManager::GetOpenTable()) << "only 1 reads as true";
}

TEST_F(MatchSettings, PlayStoresThePresetsOfTheChosenLevels) {
    Advanced::SetDifficultyLevel(0);
    Advanced::SetBlindsLevel(2);
    Advanced::ApplyPresets();
    EXPECT_EQ(Prefs::GetInt("StartingChips"), 1000);
    EXPECT_EQ(Prefs::GetInt("BigBlind"), 50);
    // Holds only if the store starts without this key, so nothing earlier in this test may write
    // it.
    EXPECT_FALSE(Prefs::HasKey("AIAggro")) << "the bot values are the sliders'";

    // Builds on the first half: the 1000 chips expected below are those difficulty 0 stored. The
    // blinds level is still applied on its own, so the big blind drops from 50 to 10.
    Advanced::SetDifficultyLevel(7);
    Advanced::SetBlindsLevel(0);
    Advanced::ApplyPresets();
    EXPECT_EQ(Prefs::GetInt("StartingChips"), 1000) << "an unknown level stores nothing";
    EXPECT_EQ(Prefs::GetInt("BigBlind"), 10);
}

// The set-up screen lights the seat count the match will use; a stored count
// at either end of the int range lights the nearest button and never wraps.
TEST_F(MatchSettings, TheSetUpScreenShowsAStoredSeatCountOutOfRangeAsTheNearestOne) {
    eng::Node* screen = app.engine().sceneRoot().CreateChild("Advanced");
    auto* advanced = screen->AddComponent<Advanced>();
    advanced->numPlayers = screen->CreateChild("NumPlayers");
    // One button for each count from 2 to kSeatCount, so button i stands for i + 2 players.
    for (int i = 0; i < GameManager::kSeatCount - 1; ++i)
        advanced->numPlayers->CreateChild(std::to_string(i))->AddComponent<eng::Button>();
    auto lit = [&] {
        // Stays -1 when no button has a visible normal colour, which fails every case below.
        int found = -1;
        for (std::size_t i = 0; i < advanced->numPlayers->childCount(); ++i) {
            if (advanced->numPlayers->child(i)->GetComponent<eng::Button>()->colors.normal.a > 0)
                found = static_cast<int>(i);
        }
        return found;
    };
    // A stored 4 lights button 4 - 2 = 2. The order matters too: after INT_MAX lights button 7,
    // the 4 passes only if Refresh has darkened 7 again, since lit() returns the highest lit
    // index.
    for (const auto& [stored, button] :
         {std::pair{INT_MIN, 0}, std::pair{INT_MAX, 7}, std::pair{4, 2}, std::pair{-3, 0}}) {
        Prefs::SetInt("NumPlayers", stored);
        advanced->Refresh();
        EXPECT_EQ(lit(), button) << stored;
    }
}

TEST_F(MatchSettings, WinCheerToggles) {
    EXPECT_TRUE(GameManager::IsWinCheer());
    GameManager::ToggleWinCheer();
    EXPECT_FALSE(GameManager::IsWinCheer());
    GameManager::ToggleWinCheer();
    EXPECT_TRUE(GameManager::IsWinCheer());
}

}  // namespace

// The sliders' words: five equal steps over each range, the ends included,
// and the stakes presets rising with the stakes.
TEST(SliderScale, FiveEqualStepsOverEachRange) {
    // Over 0..2000 a step is 2000 / 5 = 400 wide, so 399 is step 0 and 400 is step 1. The top end
    // would come out as 5 and must read 4, values outside the range take the nearest end, and an
    // empty range (5..5) gives 0 instead of dividing by zero.
    const struct {
        int value, min, max, step;
    } cases[] = {{0, 0, 2000, 0},       {399, 0, 2000, 0},     {400, 0, 2000, 1},
                 {1000, 0, 2000, 2},    {1599, 0, 2000, 3},    {1600, 0, 2000, 4},
                 {2000, 0, 2000, 4},    {-50, 0, 2000, 0},     {2600, 0, 2000, 4},
                 {2000, 2000, 4000, 0}, {3000, 2000, 4000, 2}, {4000, 2000, 4000, 4},
                 {7, 5, 5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Advanced::SliderStep(c.value, c.min, c.max), c.step)
            << c.value << " in " << c.min << ".." << c.max;
    }
    // The default stakes read the middle step; higher stakes never read lower.
    EXPECT_EQ(Advanced::SliderStep(Advanced::kStakes[2].aiBluff, 0, 2000), 2);
    // Step 2 of 2000..4000 covers 2800 to 3199.
    EXPECT_EQ(Advanced::SliderStep(Advanced::kStakes[2].aiAggro, 2000, 4000), 2);
    // Starts at 1 because each preset is compared with the one below it. Steps are compared, not
    // raw values, so neighbours may share a step.
    for (int level = 1; level < 5; ++level) {
        const Advanced::Preset& p = Advanced::kStakes[level];
        const Advanced::Preset& q = Advanced::kStakes[level - 1];
        EXPECT_GE(Advanced::SliderStep(p.aiBluff, 0, 2000),
                  Advanced::SliderStep(q.aiBluff, 0, 2000));
        EXPECT_GE(Advanced::SliderStep(p.aiAggro, 2000, 4000),
                  Advanced::SliderStep(q.aiAggro, 2000, 4000));
    }
}
