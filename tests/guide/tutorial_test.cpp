#include <gtest/gtest.h>

#include "guide/tutorial.h"
#include "table/match_driver.h"
#include "table/player.h"

namespace {

// The scripted first hand: the human is dealt kings full of aces against
// seat 2's jacks, every other bot folds, and the pages follow the streets.
TEST(TutorialScript, DealsTheScriptedWinningHand) {
    MatchConfig config;
    config.policy = Policy::Call;
    MatchDriver d(config);
    d.app().engine().sceneRoot().CreateChild("Tutorial")->AddComponent<Tutorial>()->Awake();
    ASSERT_TRUE(Tutorial::IsWinTutorial());
    std::vector<int> holeIds;
    d.onDealt = [&](MatchDriver& m) {
        if (!holeIds.empty()) return;
        for (int s : {0, 2}) {
            for (int c = 0; c < 2; ++c) holeIds.push_back(m.seat(s).cards[static_cast<std::size_t>(c)]->GetCard()->id());
        }
    };
    std::vector<int> payouts;
    d.onHandEnd = [&](MatchDriver& m) {
        if (m.handsEnded() == 1) payouts = {m.seat(0).currChips, m.seat(2).currChips};
    };
    d.Play(1);
    EXPECT_EQ(holeIds, (std::vector<int>{12, 24, 35, 48}));
    EXPECT_EQ(Tutorial::instance->shown,
              (std::vector<int>{Tutorial::tutIntro1, Tutorial::tutIntro2, Tutorial::tutIntro3, Tutorial::tutBlinds,
                                Tutorial::tutCall1, Tutorial::tutBet1, Tutorial::tutBet2, Tutorial::tutCall2,
                                Tutorial::tutEnd1}));
    ASSERT_EQ(payouts.size(), 2u);
    EXPECT_GT(payouts[0], 10000) << "the human wins the scripted hand";
    EXPECT_LT(payouts[1], 10000);
    EXPECT_TRUE(Tutorial::IsLoseTutorial());
    EXPECT_TRUE(d.failures().empty());
}

}  // namespace
