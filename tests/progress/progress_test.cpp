/*
 * Tests how counters, experience and gold move through the achievement manager, in a headless app
 * whose first scene does no more than create the services. A setter in StatManager or Avatar
 * stores its value and checks the goals tied to it; a completed goal sets a stored flag, pays its
 * gold at once and queues a popup. Popups open only as frames are stepped, so a test that steps
 * none can read the whole queue. The later tests cover losing or replacing the manager, picture
 * fallbacks and the sums behind the shop's prices.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "lang/language_pack.h"
#include "os/headless/headless.h"
#include "os/log.h"
#include "progress/achievement_manager.h"
#include "progress/achievements.h"
#include "progress/avatar.h"
#include "progress/economy.h"
#include "progress/skin_manager.h"
#include "progress/stat_manager.h"
#include "progress/table_record.h"
#include "scenes/progress_screens.h"
#include "scenes/services.h"
#include "shell/audio_manager.h"

namespace {

using AM = AchievementManager;

// A fresh process with the real achievement manager (popup, pictures and the
// game's numbers) and the audio manager, as the first scene would create them.
struct Progress : ::testing::Test {
    eng::LogCapture log;
    eng::HeadlessApp app;
    AM* manager = nullptr;
    void SetUp() override {
        LanguagePack::Reset();
        // The time scale is static, so a test that paused it must not reach into the next one.
        eng::Time::SetTimeScale(1);
        app.engine().RegisterScene("Empty", [](eng::Node&) { EnsureServices(); });
        app.engine().LoadScene("Empty");
        manager = AM::instance;
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { LanguagePack::Reset(); }
    int reward(int id) const { return economy::kAchiReward[static_cast<std::size_t>(id)]; }
    std::vector<int> queued() const { return {manager->queue().begin(), manager->queue().end()}; }
    // Steps until the popup opens and returns the id it shows.
    int NextPopup() {
        // One frame is stepped first: right after a popup opens the timer is still at
        // kPopupSeconds, and a second call would report that popup again. The result is -99 when
        // none opens in time.
        app.Frames(1);
        const bool ok = app.RunUntil([&] { return manager->timer() == AM::kPopupSeconds; }, 10);
        return ok ? manager->shownId() : -99;
    }
    std::string PopupText(const std::string& child) {
        auto* t = app.Find("AchievementManager/Popup/" + child)->GetComponent<eng::Text>();
        // A hidden child gives this marker, so it cannot be mistaken for one with empty text.
        return t->node().activeInHierarchy() ? t->text() : "<hidden>";
    }
};

TEST_F(Progress, ThresholdReachedExactlyCompletesAndHigherValuesCompleteInIdOrder) {
    const int first = economy::kAchiVal[AM::Achi_PlayHands0];
    StatManager::SetHandsPlayed(first - 1);
    EXPECT_FALSE(AM::IsCompleted(AM::Achi_PlayHands0));
    EXPECT_TRUE(queued().empty());
    // The goal is inclusive: one hand fewer completed nothing, this value completes id 10.
    StatManager::SetHandsPlayed(first);
    EXPECT_TRUE(AM::IsCompleted(AM::Achi_PlayHands0));
    EXPECT_EQ(Avatar::GetPlayerGold(), reward(AM::Achi_PlayHands0));

    // Far above three thresholds: the rest complete in ascending order, popups likewise.
    StatManager::SetHandsPlayed(economy::kAchiVal[AM::Achi_PlayHands0 + 3]);
    // Achi_PlayHands0 is 10, so the value set is the goal of 13 and stops short of 14. Id 10 is
    // still at the front because no frame has run.
    EXPECT_EQ(queued(), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_FALSE(AM::IsCompleted(14));
    EXPECT_EQ(Avatar::GetPlayerGold(), reward(10) + reward(11) + reward(12) + reward(13));
    EXPECT_EQ(eng::Prefs::GetInt("Achievement12", 0), 1);

    // Completing again pays nothing and queues nothing.
    AM::CompleteAchievement(12, 0);
    StatManager::SetHandsPlayed(economy::kAchiVal[AM::Achi_PlayHands0 + 3] + 1);
    EXPECT_EQ(queued().size(), 4u);
    EXPECT_EQ(Avatar::GetPlayerGold(), reward(10) + reward(11) + reward(12) + reward(13));
}

TEST_F(Progress, WonHandCrossingALevelQueuesTheLevelPopupFirst) {
    const int goal = economy::kAchiVal[AM::Achi_ReachLevel0];
    // Two below the goal; the 3 points of the won hand then step over it and land on goal + 1.
    Avatar::SetPlayerLevel(goal - 2);
    EXPECT_TRUE(queued().empty());
    AM::CompleteAchievement(AM::Achi_WinRepetable, 3);
    EXPECT_EQ(Avatar::GetPlayerLevel(), goal + 1);
    // The experience is added before the win itself is queued, so the level it reaches comes
    // first.
    EXPECT_EQ(queued(), (std::vector<int>{AM::Achi_ReachLevel0, AM::Achi_WinRepetable}));
    EXPECT_EQ(Avatar::GetPlayerGold(), reward(AM::Achi_ReachLevel0))
        << "gold is paid before any popup shows";

    EXPECT_EQ(NextPopup(), AM::Achi_ReachLevel0);
    EXPECT_EQ(PopupText("Title"), AM::GetAchiHeader(AM::Achi_ReachLevel0));
    EXPECT_EQ(PopupText("Reward/Amount"), "+" + std::to_string(reward(AM::Achi_ReachLevel0)));
    EXPECT_EQ(PopupText("Exp"), "<hidden>");
    EXPECT_EQ(NextPopup(), AM::Achi_WinRepetable);
    EXPECT_EQ(PopupText("Title"),
              LanguagePack::GetTranslatedString("TID_ACHI_HEADER_WIN", "default"));
    // rfind with position 0 is a test for the prefix, whatever wording follows the number.
    EXPECT_EQ(PopupText("Exp").rfind("+3", 0), 0u) << PopupText("Exp");
    EXPECT_EQ(PopupText("Reward/Amount"), "<hidden>");
    EXPECT_EQ(app.audio().played(),
              (std::vector<std::string>{"sounds/achievement", "sounds/achievement"}));
}

TEST_F(Progress, ThreePopupsShowThreeSecondsEachBackToBackWithTheirFade) {
    for (int id : {0, 3, 8}) AM::CompleteAchievement(id, 0);
    std::vector<std::pair<int, double>> opened;
    double halfway = -1;
    while (opened.size() < 3 || manager->timer() > 0) {
        app.Frames(1);
        if (manager->timer() == AM::kPopupSeconds)
            opened.emplace_back(manager->shownId(), eng::Time::realtimeSinceStartup());
        // Taken once, at the first frame with half a second or less left in the first popup. In
        // that last second alpha follows the time left, so about 0.5 is expected.
        if (opened.size() == 1 && halfway < 0 && manager->timer() <= 0.5f)
            halfway = manager->cg->alpha;
        // Three popups need a little over 9 seconds; the bound ends the loop if one never opens.
        ASSERT_LT(eng::Time::realtimeSinceStartup(), 20);
    }
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].first, 0);
    EXPECT_EQ(opened[1].first, 3);
    EXPECT_EQ(opened[2].first, 8);
    for (int i = 1; i < 3; ++i) {
        // Three seconds on screen, then the next opens on the frame after the hide.
        EXPECT_NEAR(opened[static_cast<std::size_t>(i)].second -
                        opened[static_cast<std::size_t>(i) - 1].second,
                    3 + app.frameTime(), 1.5 * app.frameTime());
    }
    EXPECT_NEAR(halfway, 0.5, 0.02) << "fully shown for 2 s, fading during the last second";
    EXPECT_FALSE(manager->cg->node().activeSelf());
}

TEST_F(Progress, PopupRunsOnRealTimeWhileTheGameIsPaused) {
    eng::Time::SetTimeScale(0);
    AM::CompleteAchievement(1, 0);
    EXPECT_EQ(NextPopup(), 1);
    app.RunFor(3.1);
    EXPECT_FALSE(manager->cg->node().activeSelf());
    eng::Time::SetTimeScale(1);
}

TEST_F(Progress, WithoutAManagerNothingCompletes) {
    // The frame stepped next lets the destruction take effect before instance is read.
    manager->node().Destroy();
    app.Frames(1);
    ASSERT_EQ(AM::instance, nullptr);
    StatManager::SetNumFolds(100000);
    AM::CompleteAchievement(7, 0);
    AM::CompleteAchievement(AM::Achi_WinRepetable, 3);
    EXPECT_EQ(Avatar::GetPlayerGold(), 0);
    EXPECT_EQ(Avatar::GetPlayerLevel(), 0);
    EXPECT_FALSE(AM::IsCompleted(0));
    EXPECT_FALSE(AM::IsCompleted(7));
    // The getters stay callable without a manager and give neutral values: 0, an empty text or no
    // picture.
    EXPECT_EQ(AM::GetAchiReward(7), 0);
    EXPECT_EQ(AM::GetAchiText(7), "");
    EXPECT_EQ(AM::GetAchiProgress(0), 0);
    EXPECT_EQ(AM::GetAchiSprite(0), nullptr);
}

// What the table reports of the human lands in the statistics: counters add
// up, records only improve, and a won hand completes its achievements.
TEST_F(Progress, TableRecordKeepsCountersAndOnlyBetterRecords) {
    TableRecord& r = TableRecord::Shared();
    r.OnHumanFold();
    r.OnHumanFold();
    r.OnHumanBet();
    r.OnHumanAllIn();
    EXPECT_EQ(StatManager::GetNumFolds(), 2);
    EXPECT_EQ(StatManager::GetNumBets(), 1);
    EXPECT_EQ(StatManager::GetNumAllIns(), 1);
    const ResultBaseline base = TableRecord::Baseline();
    EXPECT_EQ(base.folds, 2);
    EXPECT_EQ(base.allIns, 1);

    for (int total : {5000, 12000, 8000}) r.OnHumanChips(total);
    // 8000 comes after 12000 and does not lower it.
    EXPECT_EQ(StatManager::GetHighestChipsTotal(), 12000);
    for (int won : {300, 100}) r.OnHumanChipsWon(won);
    EXPECT_EQ(StatManager::GetHighestChipsWon(), 300);

    // A lower rank is the better hand: 900 loses to 500, and 100 would win but brings no cards.
    r.OnHumanBestHand(500, "1;2;3;4;5");
    r.OnHumanBestHand(900, "6;7;8;9;10");  // weaker: kept out
    r.OnHumanBestHand(100, "");            // no cards to show: kept out
    EXPECT_EQ(StatManager::GetBestHandRank(), 500);
    EXPECT_EQ(StatManager::GetBestHand(), "1;2;3;4;5");

    r.OnMatchTime(60);
    r.OnMatchTime(20);
    EXPECT_FLOAT_EQ(StatManager::GetTimeTotal(), 80);
    EXPECT_FLOAT_EQ(StatManager::GetTimeLongest(), 60);

    const int levelBefore = Avatar::GetPlayerLevel();
    // The first argument is the experience and goes to the level; the second marks the win as an
    // all-in.
    r.OnHumanHandWon(3, true, 1);
    EXPECT_EQ(StatManager::GetHandsWon(), 1);
    EXPECT_EQ(StatManager::GetNumAllInWins(), 1);
    EXPECT_EQ(Avatar::GetPlayerLevel(), levelBefore + 3) << "the hand's experience was earned";
}

TEST_F(Progress, ProgressFollowsItsCounterOrStaysEmptyUntilComplete) {
    StatManager::SetNumFolds(economy::kAchiVal[0] / 2);
    EXPECT_NEAR(AM::GetAchiProgress(0), 0.5, 0.05);
    // Streaks, stacks, stakes and knock-outs have no lasting counter.
    for (int id :
         {AM::Achi_WinStreak0, AM::Achi_HaveChips0, AM::Achi_PlayStakes, AM::Achi_RemovePlayers0}) {
        // A check with value 0 reaches no goal, so progress stays 0; completing then takes it
        // straight to 1, and the picture is the full one.
        AM::CheckAchi(id, 0);
        EXPECT_EQ(AM::GetAchiProgress(id), 0) << id;
        AM::CompleteAchievement(id, 0);
        EXPECT_EQ(AM::GetAchiProgress(id), 1) << id;
        EXPECT_EQ(AM::GetAchiSprite(id),
                  eng::Resources::Load("Achievements/" + std::to_string(id)));
    }
    EXPECT_EQ(AM::GetAchiSprite(1), eng::Resources::Load("AchievementsEmpty/1"));
    EXPECT_EQ(AM::GetAchiText(1), "Fold " + std::to_string(economy::kAchiVal[1]) + " times");
}

TEST_F(Progress, StatisticsSettersDriveTheirAchievements) {
    struct Case {
        void (*set)(int);
        int value;
        std::vector<int> completed;
    };
    // The ids come in ascending order, lower goals included. Chip goals count in thousands, and
    // the 999 left over must not reach the next one. No frame runs between the rows, so the queue
    // only grows.
    const std::vector<Case> cases = {
        {StatManager::SetNumFolds, economy::kAchiVal[1], {0, 1}},
        {StatManager::SetNumBets, economy::kAchiVal[3], {3}},
        {StatManager::SetNumAllInWins, economy::kAchiVal[9], {8, 9}},
        {StatManager::SetHandsWon, economy::kAchiVal[25], {25}},
        {StatManager::SetHighestChipsTotal, economy::kAchiVal[21] * 1000 + 999, {20, 21}},
        {Avatar::SetPlayerLevel, economy::kAchiVal[32], {30, 31, 32}},
    };
    for (const Case& c : cases) {
        // Marks the end of the queue, so that only the ids added by this row are compared.
        const std::size_t before = manager->queue().size();
        c.set(c.value);
        const std::vector<int> now(manager->queue().begin() + static_cast<std::ptrdiff_t>(before),
                                   manager->queue().end());
        EXPECT_EQ(now, c.completed) << "value " << c.value;
    }
    // Level 3 comes twice and 2 not at all: four of the five levels are marked, and repeats do not
    // stand in for the missing one.
    for (int level : {3, 0, 3, 1, 4}) StatManager::SetStakesPlayed(level);
    EXPECT_FALSE(AM::IsCompleted(AM::Achi_PlayStakes));
    StatManager::SetStakesPlayed(2);
    EXPECT_EQ(StatManager::GetStakesPlayed(), "11111");
    EXPECT_TRUE(AM::IsCompleted(AM::Achi_PlayStakes));
}

TEST_F(Progress, ManagerSurvivesSceneChangesAndANewerOneReplacesIt) {
    // The second scene asks for the services too, which must find the manager there and not build
    // another.
    app.engine().RegisterScene("Other", [](eng::Node&) { EnsureServices(); });
    AM::CompleteAchievement(2, 0);
    app.engine().LoadScene("Other");
    app.Frames(2);
    EXPECT_EQ(AM::instance, manager) << "one manager for the whole process";
    // The popup queued before the scene change still opens after it.
    EXPECT_EQ(manager->shownId(), 2);
    // A manager built directly takes over instance from the one already there.
    AM* newer = ui::BuildAchievementManager(app.engine().sceneRoot());
    app.Frames(1);
    EXPECT_EQ(AM::instance, newer);
    app.engine().LoadScene("Empty");
    app.Frames(2);
    EXPECT_EQ(AM::instance, newer) << "moved to the survivors when created";
    EXPECT_TRUE(AM::IsCompleted(2)) << "the flag is stored, not held by the manager";
}

TEST_F(Progress, PicturesOutOfRangeFallBackToTheFirst) {
    // No picture has the number 400: the path that was missed is logged and the getter falls back
    // to picture 0.
    EXPECT_EQ(Avatar::GetAvatarSprite(400), Avatar::GetAvatarSprite(0));
    EXPECT_NE(Avatar::GetAvatarSprite(0), nullptr);
    EXPECT_TRUE(log.contains("Avatars/400"));
    SkinManager::SetBack(99);
    EXPECT_EQ(SkinManager::GetBackSprite(), eng::Resources::Load("Back/0"));
}

TEST_F(Progress, ChipStacksClampToTheirPictures) {
    EXPECT_EQ(SkinManager::GetChipsSprite(3), nullptr) << "no skin manager, no picture";
    auto* skins = app.engine().sceneRoot().CreateChild("S")->AddComponent<SkinManager>();
    for (int i = 0; i < 6; ++i) skins->Chips.push_back(std::make_shared<eng::Sprite>());
    EXPECT_EQ(SkinManager::GetChipsSprite(10), skins->Chips[5]);
    EXPECT_EQ(SkinManager::GetChipsSprite(0), skins->Chips[0]);
    EXPECT_EQ(SkinManager::GetChipsSprite(-2), skins->Chips[0]);
}

TEST(Economy, OneEconomy) {
    int gold = 0;
    for (int r : economy::kAchiReward) gold += r;
    int prices = 0;
    // Avatars are left out of the prices, since they cost levels and not gold.
    for (int p : economy::kDecksCost) prices += p;
    for (int p : economy::kBacksCost) prices += p;
    for (int p : economy::kTablesCost) prices += p;
    EXPECT_EQ(economy::TotalReward(), gold);
    EXPECT_EQ(economy::ShopTotal(), prices);
    // The fixed sums catch a change in the tables that both sides above would follow. 25950 -
    // 19450 leaves 6500 gold over when everything is bought.
    EXPECT_EQ(gold, 25950);
    EXPECT_EQ(prices, 19450);
    // Quick play alone pays for the whole shop; the rest asks for set-up matches.
    EXPECT_EQ(economy::QuickPlayReward(), 22150);
    EXPECT_GE(economy::QuickPlayReward(), prices);
    // A stack goal above every chip of a default game (six seats of 10,000) is
    // one of those, and only such a goal among the stacks.
    const auto& custom = economy::kCustomGameAchi;
    for (int id = AchievementManager::Achi_HaveChips0;
         id <= AchievementManager::Achi_HaveChips0 + 4; ++id) {
        // Goals are in thousands and the comparison is strict: 60 would be 60000, every chip on
        // the table, and still counts as reachable.
        const bool beyond = economy::kAchiVal[static_cast<std::size_t>(id)] * 1000 > 6 * 10000;
        EXPECT_EQ(std::find(custom.begin(), custom.end(), id) != custom.end(), beyond) << id;
    }
    EXPECT_EQ(economy::kDecksCost[0] + economy::kBacksCost[0] + economy::kTablesCost[0] +
                  economy::kAvatarsCost[0],
              0);
    // These are levels. Strictly rising values keep two avatars from unlocking together.
    for (std::size_t i = 1; i < economy::kAvatarsCost.size(); ++i) {
        EXPECT_LT(economy::kAvatarsCost[i - 1], economy::kAvatarsCost[i])
            << "avatars unlock one by one";
    }
    for (int id = 0; id < 40; ++id)
        EXPECT_GT(economy::kAchiVal[static_cast<std::size_t>(id)], 0) << id;
}

}  // namespace
