#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "progress/achievement_manager.h"
#include "progress/avatar.h"
#include "progress/skin_manager.h"
#include "progress/stat_manager.h"

namespace {

struct Progress : ::testing::Test {
    eng::HeadlessApp app;
    AchievementManager* achievements = nullptr;
    void SetUp() override {
        achievements = app.engine().sceneRoot().CreateChild("A")->AddComponent<AchievementManager>();
    }
};

TEST_F(Progress, StatisticsHandCountersToTheirAchievements) {
    StatManager::SetHighestChipsTotal(25999);
    const std::vector<std::pair<int, int>> chipChecks = {{20, 25}, {21, 25}, {22, 25}, {23, 25}, {24, 25}};
    EXPECT_EQ(achievements->checks, chipChecks);
    EXPECT_EQ(StatManager::GetBestHandRank(), 2147483647);
    EXPECT_EQ(StatManager::GetBestHand(), "");
}

TEST_F(Progress, MarksStakeLevelsAndCompletesOnTheFifth) {
    for (int level : {3, 0, 3, 1, 4}) StatManager::SetStakesPlayed(level);
    EXPECT_EQ(StatManager::GetStakesPlayed(), "11011");
    EXPECT_TRUE(achievements->completions.empty());
    StatManager::SetStakesPlayed(2);
    EXPECT_EQ(StatManager::GetStakesPlayed(), "11111");
    EXPECT_EQ(achievements->completions, (std::vector<std::pair<int, int>>{{AchievementManager::Achi_PlayStakes, 0}}));
}

TEST_F(Progress, PicturesOutOfRangeFallBackToTheFirst) {
    eng::LogCapture log;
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

TEST_F(Progress, LevelChecksReachLevelAchievements) {
    Avatar::SetPlayerLevel(7);
    EXPECT_EQ(Avatar::GetPlayerLevel(), 7);
    EXPECT_EQ(achievements->checks.front(), (std::pair<int, int>{30, 7}));
    EXPECT_EQ(achievements->checks.size(), 5u);
    EXPECT_EQ(Avatar::GetPlayerName(), "Player");
}

}  // namespace
