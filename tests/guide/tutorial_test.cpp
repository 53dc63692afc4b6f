/*
 * Plays the tutorial through the real table scene, pressing the buttons a player would, and checks
 * pages, scripted cards, the stored completion flag and the game clock together. A full run
 * presses OK on each page; further tests branch off with SKIP, with HELP, or with a match that
 * should have no tutorial. The seed sweep uses MatchDriver instead of the scene, which lets it
 * play hundreds of short matches. The loops count pages up from 0, so they depend on the Tutorial
 * page constants being consecutive and in playing order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs.h"
#include "engine/time.h"
#include "progress/achievement_manager.h"
#include "progress/avatar.h"
#include "table/match_driver.h"
#include "tableui/table_fixture.h"

namespace {

using uitest::TableScene;

// Card ID from a rank and a suit that both count from 0, with the two as rank 0 and the ace as
// rank 12. Id(11, 1) is 11 + 13 * 1 = 24, a king in the second suit.
int Id(int rank, int suit) {
    return rank + 13 * suit;
}

// A quick-play match on a fresh profile, played by pressing each page's OK
// as it comes: both scripted hands, then a normal game.
TEST(TutorialRun, PagesComeInOrderWithTheScriptedCardsAndEndCompleted) {
    // True asks for a profile that has not completed the tutorial.
    TableScene t(true);
    ASSERT_TRUE(t.Open());
    for (int page = 0; page <= Tutorial::tutEnd2; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(t.WaitForPage(page)) << "page not shown";
        EXPECT_EQ(eng::Time::timeScale(), 0.f);
        if (page == Tutorial::tutIntro1) {
            EXPECT_TRUE(t.gm().players[0]->cards[0]->IsEmpty()) << "no card before the intro pages";
            // The app runs for a full second here, yet game time must not move, because the time
            // scale is 0 while a page is up.
            const double gameTime = eng::Time::time();
            t.app().RunFor(1);
            EXPECT_EQ(eng::Time::time(), gameTime) << "game time runs under a page";
        }
        if (page == Tutorial::tutCall1) {
            EXPECT_TRUE(uitest::Shown(t.app(), "HUD/Controls/Call"))
                << "the page lies over the controls";
            // Seat 0 holds an ace and a king, seat 2 a pair of jacks. With the board checked below
            // (jack, king, seven, ace, king) seat 0 ends with kings full of aces and seat 2 with
            // jacks full of kings, which is why the first hand is won.
            EXPECT_EQ(t.CardId(0, 0), Id(12, 0));
            EXPECT_EQ(t.CardId(0, 1), Id(11, 1));
            EXPECT_EQ(t.CardId(2, 0), Id(9, 2));
            EXPECT_EQ(t.CardId(2, 1), Id(9, 3));
        }
        if (page == Tutorial::tutBet1) {
            EXPECT_EQ(t.BoardId(0), Id(9, 0));
            EXPECT_EQ(t.BoardId(1), Id(11, 3));
            EXPECT_EQ(t.BoardId(2), Id(5, 2));
        }
        if (page == Tutorial::tutBet2) {
            EXPECT_EQ(t.BoardId(3), Id(12, 3));
        }
        if (page == Tutorial::tutCall2) {
            EXPECT_EQ(t.BoardId(4), Id(11, 0));
        }
        if (page == Tutorial::tutEnd1) {
            EXPECT_GT(t.seat(0).currChips, GameManager::GetStartingChips())
                << "the first hand is won";
            // Without a live manager the empty queue below would prove nothing.
            ASSERT_NE(AchievementManager::instance, nullptr);
            EXPECT_EQ(Avatar::GetPlayerLevel(), 0) << "no experience in the tutorial";
            EXPECT_EQ(AchievementManager::instance->queue().size(), 0u);
            // Winning the first hand is not completion; the flag stays 0 until the second scripted
            // hand has been played.
            EXPECT_EQ(eng::Prefs::GetInt("TutorialCompleted", 0), 0);
        }
        if (page == Tutorial::tutFold) {
            // A two and a seven of different suits: the hand that goes with the fold page.
            EXPECT_EQ(t.CardId(0, 0), Id(0, 2));
            EXPECT_EQ(t.CardId(0, 1), Id(5, 3));
        }
        if (page == Tutorial::tutEnd2) {
            EXPECT_EQ(eng::Prefs::GetInt("TutorialCompleted", 0), 1)
                << "stored before the page is closed";
            EXPECT_FALSE(Tutorial::IsTutorial());
        }
        ASSERT_TRUE(t.PressOnPage(page, "OK"));
    }
    std::vector<int> all;
    for (int page = 0; page <= Tutorial::tutEnd2; ++page) all.push_back(page);
    // Compares the whole list, so a page shown twice or out of order fails even if every wait
    // above succeeded.
    EXPECT_EQ(Tutorial::instance->shown, all);
    // The human either still plays or the match is already over.
    EXPECT_TRUE(t.seat(0).isActive() || t.gm().gameOver != 0);
    ASSERT_TRUE(t.WaitForTurn()) << "the match goes on as a normal game";
    EXPECT_FALSE(t.AnyPageShown());
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

// SKIP on an intro page or during the first hand; what follows it.
TEST(TutorialRun, SkipEndsTheTutorialExceptOnTheSecondIntroPage) {
    struct Case {
        int skipOn;
        bool scriptGoesOn;  // page 2 follows a SKIP on page 1 and the script runs to its end
    };
    // SKIP on the second intro page is the odd one out: it stores completion but the script
    // carries on. The flop page case skips with a scripted hand already on the table.
    for (const Case& c : {Case{Tutorial::tutIntro1, false}, Case{Tutorial::tutIntro2, true},
                          Case{Tutorial::tutIntro3, false}, Case{Tutorial::tutBet1, false}}) {
        SCOPED_TRACE(c.skipOn);
        TableScene t(true);
        ASSERT_TRUE(t.Open());
        for (int page = 0; page < c.skipOn; ++page) {
            ASSERT_TRUE(t.WaitForPage(page));
            ASSERT_TRUE(t.PressOnPage(page, "OK"));
        }
        ASSERT_TRUE(t.WaitForPage(c.skipOn));
        ASSERT_TRUE(t.PressOnPage(c.skipOn, "SKIP"));
        // The flag is stored on SKIP itself, in the case where the script goes on too.
        EXPECT_EQ(eng::Prefs::GetInt("TutorialCompleted", 0), 1);
        if (c.scriptGoesOn) {
            ASSERT_TRUE(t.WaitForPage(Tutorial::tutIntro3));
            EXPECT_EQ(Tutorial::instance->state, Tutorial::tutIntro3);
            ASSERT_TRUE(t.PressOnPage(Tutorial::tutIntro3, "OK"));
            ASSERT_TRUE(t.WaitForPage(Tutorial::tutBlinds));
            ASSERT_TRUE(t.PressOnPage(Tutorial::tutBlinds, "OK"));
            ASSERT_TRUE(t.WaitForPage(Tutorial::tutCall1));
            // The scripted ace and king still arrive, so the script really continued and did not
            // merely show its pages.
            EXPECT_EQ(t.CardId(0, 0), Id(12, 0));
            EXPECT_EQ(eng::Prefs::GetInt("TutorialCompleted", 0), 1);
            // The checks below are for a tutorial that has ended, which is not so here.
            continue;
        }
        EXPECT_FALSE(Tutorial::IsTutorial());
        // Taken after the SKIP, so that a page which came and went between two looks at the screen
        // still shows up as a longer list.
        const std::size_t pagesSoFar = Tutorial::instance->shown.size();
        // Two more turns of the human, whatever street they fall on, with no page.
        for (int turn = 0; turn < 2; ++turn) {
            ASSERT_TRUE(t.WaitForTurn()) << "turn " << turn;
            EXPECT_FALSE(t.AnyPageShown());
            ASSERT_TRUE(t.app().Tap("HUD/Controls/Call"));
        }
        EXPECT_EQ(Tutorial::instance->shown.size(), pagesSoFar);
        // On the flop page the scripted cards were dealt before the SKIP, so the deal is checked
        // just for the skips on intro pages.
        if (c.skipOn < Tutorial::tutBlinds) {
            EXPECT_FALSE(t.CardId(0, 0) == Id(12, 0) && t.CardId(0, 1) == Id(11, 1))
                << "the deal is not scripted";
        }
    }
}

// HELP opens the rules without moving the script on: the state stays on the call page and the
// clock stays stopped. After Back the player has to press Call, and that call brings the flop
// page.
TEST(TutorialRun, HelpOnTheCallPageLeavesTheCallToThePlayer) {
    TableScene t(true);
    ASSERT_TRUE(t.Open());
    for (int page = 0; page < Tutorial::tutCall1; ++page) {
        ASSERT_TRUE(t.WaitForPage(page));
        ASSERT_TRUE(t.PressOnPage(page, "OK"));
    }
    ASSERT_TRUE(t.WaitForPage(Tutorial::tutCall1));
    ASSERT_TRUE(t.PressOnPage(Tutorial::tutCall1, "HELP"));
    EXPECT_EQ(GenericPanel::CurrentPanel(), Tutorial::instance->helpPanel);
    EXPECT_EQ(Tutorial::instance->state, Tutorial::tutCall1);
    EXPECT_EQ(eng::Time::timeScale(), 0.f) << "the table waits while the rules are read";
    t.app().RunFor(0.3);
    ASSERT_TRUE(t.app().Tap("Help/Back"));
    ASSERT_TRUE(t.WaitForTurn(5));
    ASSERT_TRUE(t.app().Tap("HUD/Controls/Call"));
    EXPECT_TRUE(t.WaitForPage(Tutorial::tutBet1)) << "the flop page still comes";
}

TEST(TutorialRun, QuickPlayWithTheTutorialDoneAndCustomMatchesShowNoPage) {
    struct Case {
        bool completed;
        bool defaultGame;
    };
    // Each case has one reason to show no page: the tutorial is already completed, or the match is
    // not the default game.
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.completed);
        TableScene t(!c.completed);
        // A static setting that outlives the scene, so both cases set it, and before Open starts
        // the match.
        GameManager::isDefaultGame = c.defaultGame;
        ASSERT_TRUE(t.Open());
        ASSERT_TRUE(t.WaitForTurn());
        EXPECT_TRUE(Tutorial::instance->shown.empty());
        EXPECT_FALSE(Tutorial::IsTutorial());
    }
}

// Seeds run from 1 to this number for each page, and each seed is a match of its own.
constexpr int kSkipSeeds = 200;

// SKIP on a page, over many seeds: the scripted hands and whatever chance
// deals after the SKIP never show a card twice, nor a card that is still in
// the deck (the driver checks every frame). Seed 93 with SKIP on the flop
// page once gave a seat five jacks.
class TutorialSkip : public ::testing::TestWithParam<int> {};

TEST_P(TutorialSkip, NoCardTwiceAfterASkip) {
    const int page = GetParam();
    for (std::uint64_t seed = 1; seed <= kSkipSeeds; ++seed) {
        MatchConfig config;
        config.seed = seed;
        config.policy = Policy::Call;
        config.tutorial = true;
        MatchDriver d(config);
        bool skipped = false;
        // SKIP is pressed once, on the first showing of the chosen page; other pages get OK. They
        // still come after a SKIP on the second intro page, where the script goes on.
        d.onPage = [&](MatchDriver& m, int shown) {
            if (shown == page && !skipped) {
                skipped = true;
                m.PressSKIP();
            } else {
                m.PressOK();
            }
        };
        // The hand of the SKIP and the one after it.
        d.Play(2);
        ASSERT_TRUE(d.failures().empty()) << "SKIP on page " << page << ", seed " << seed << ":\n"
                                          << d.failures().front();
        // A match that never reached the page would have no failures either, so it must not count
        // as a pass.
        ASSERT_TRUE(skipped) << "page " << page << " never came, seed " << seed;
    }
}

// Every page but the last, which has no SKIP.
INSTANTIATE_TEST_SUITE_P(Pages, TutorialSkip,
                         ::testing::Range(Tutorial::tutIntro1, Tutorial::tutEnd2));

TEST(TutorialToggle, FlipsTheStoredFlag) {
    uitest::App app;
    struct Case {
        int stored, after;
    };
    // Any stored value other than 0 counts as completed, so 7 turns into 0 and not into 1.
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{7, 0}}) {
        eng::Prefs::SetInt("TutorialCompleted", c.stored);
        Tutorial::ToggleTutorial();
        // The default of -1 matches neither expected value, so a missing key fails the check.
        EXPECT_EQ(eng::Prefs::GetInt("TutorialCompleted", -1), c.after) << c.stored;
    }
    // The last case left the flag at 0, so a completed flag is not what makes this false.
    EXPECT_FALSE(Tutorial::IsTutorial()) << "no tutorial without its scene";
}

}  // namespace
