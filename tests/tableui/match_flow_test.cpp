/*
 * Plays whole matches through the visible controls and walks between the table and the screens
 * around it. The match test repeats heads-up games with different seeds until it has met a win and
 * a loss, checking the result screen and the way out of each. The navigation tests start from the
 * human's first turn and follow the current panel, the time scale and the loaded scene through
 * pause, questions, help and hints. Short runs between presses let panels fade in, because input
 * during a fade is ignored.
 */
#include <gtest/gtest.h>

#include "engine/random.h"
#include "progress/stat_manager.h"
#include "shell/popup.h"
#include "table_fixture.h"
#include "tableui/result.h"

namespace {

using uitest::Shown;
using uitest::TableScene;
using uitest::TextOf;

// Heads-up at a closed table, the human pushing every chip through the
// controls each turn, until the result screen comes.
struct PlayedMatch {
    // Stays false if no result screen came, in which case won says nothing.
    bool finished = false;
    bool won = false;
};

// Each round waits for either the result screen or the human's next turn, then makes the largest
// bet on offer. It gives up, with finished still false, when neither comes within 600 seconds or
// after 200 turns.
PlayedMatch PushUntilTheEnd(TableScene& t) {
    PlayedMatch m;
    for (int turn = 0; turn < 200; ++turn) {
        const bool ended = t.app().RunUntil(
            [&] {
                return GenericPanel::CurrentPanel() == TableScene::panelOf(t.hud().ResultScreen) ||
                       (t.OnTable() && t.hud().buttonsShown && t.gm().awaitedSeat() == 0);
            },
            600);
        if (!ended) return m;
        if (GenericPanel::CurrentPanel() == TableScene::panelOf(t.hud().ResultScreen)) {
            m.finished = true;
            m.won = Shown(t.app(), "Result/BgWin");
            return m;
        }
        t.app().RunFor(0.2);  // the controls are touchable once the panel has faded in
        // The slider is hidden when the smallest raise already takes the whole stack; the raise
        // button then goes all in without a drag. With no raise on offer at all, calling is the
        // most the human can put in.
        if (Shown(t.app(), "HUD/Controls/Raise/Slider")) {
            t.app().DragSlider("HUD/Controls/Raise/Slider", t.hud().RaiseSlider->maxValue());
        }
        if (Shown(t.app(), "HUD/Controls/Raise"))
            t.app().Tap("HUD/Controls/Raise/Button");
        else
            t.app().Tap("HUD/Controls/Call");
    }
    return m;
}

// Lifetime figures from before this match, so the screen must subtract them.
void SeedStatistics() {
    // These four numbers are repeated in ExpectMatchFigures and must change together. With 14
    // showdowns in total at the end, the screen has to show 14 - 11 = 3.
    StatManager::SetShowdownsPlayed(11);
    StatManager::SetShowdownsWon(4);
    StatManager::SetNumFolds(30);
    StatManager::SetNumAllIns(2);
}

void ExpectMatchFigures(TableScene& t) {
    EXPECT_EQ(TextOf(t.app(), "Result/Stats/Row0/Value"),
              std::to_string(StatManager::GetShowdownsPlayed() - 11));
    EXPECT_EQ(TextOf(t.app(), "Result/Stats/Row1/Value"),
              std::to_string(StatManager::GetShowdownsWon() - 4));
    EXPECT_EQ(TextOf(t.app(), "Result/Stats/Row2/Value"),
              std::to_string(StatManager::GetNumFolds() - 30));
    EXPECT_EQ(TextOf(t.app(), "Result/Stats/Row3/Value"),
              std::to_string(StatManager::GetNumAllIns() - 2));
    EXPECT_EQ(TextOf(t.app(), "Result/Stats/Row4/Value"), FormatPlayTime(t.gm().totalTime));
    EXPECT_GT(StatManager::GetNumAllIns(), 2) << "the human went all in through the controls";
}

TEST(MatchThroughTheControls, EndsOnTheWinAndTheLoseScreenAndLeavesThroughLoading) {
    bool sawWin = false, sawLoss = false;
    // Who wins depends on the cards, so seeds are tried until both endings have come up, thirty at
    // most.
    for (std::uint64_t seed = 1; seed <= 30 && !(sawWin && sawLoss); ++seed) {
        SCOPED_TRACE(seed);
        TableScene t(false, 0.1f);
        // The match settings follow the TableScene, whose constructor switches the default game
        // on, and come before Open starts the match.
        GameManager::isDefaultGame = false;
        GameManager::SetNumPlayers(2);
        GameManager::SetStartingChips(2000);
        GameManager::SetBigBlind(200);
        GameManager::SetOpenTable(false);
        SeedStatistics();
        // Seeded just before the table opens; the trace above prints the seed, so a failing match
        // can be played again.
        eng::Random::Seed(seed);
        ASSERT_TRUE(t.Open());
        const PlayedMatch m = PushUntilTheEnd(t);
        ASSERT_TRUE(m.finished);
        // An ending that has been checked before is skipped, so the long checks below run once for
        // a win and once for a loss.
        if ((m.won && sawWin) || (!m.won && sawLoss)) continue;
        (m.won ? sawWin : sawLoss) = true;
        // Exactly one of the two backgrounds may show; both or neither fails.
        EXPECT_NE(Shown(t.app(), "Result/BgWin"), Shown(t.app(), "Result/BgLose"));
        EXPECT_EQ(m.won, t.seat(0).currChips > 0);
        ExpectMatchFigures(t);

        // Lets the result screen fade in first. A back key pressed during the fade is ignored
        // anyway, and the check would then prove nothing.
        t.app().RunFor(0.3);
        t.app().PressKey(eng::Key::Back);
        t.app().Frames(2);
        EXPECT_EQ(GenericPanel::CurrentPanel(), TableScene::panelOf(t.hud().ResultScreen))
            << "back never returns to the table";
        EXPECT_FALSE(Shown(t.app(), "HUD"));

        // A win plays again, a loss goes to the menu; both through the loading scene.
        ASSERT_TRUE(t.app().Tap(m.won ? "Result/PlayAgain" : "Result/ToMenu"));
        EXPECT_EQ(uitest::ScenesUntil(t.app(), m.won ? "Gameplay" : "Menu"),
                  (std::vector<std::string>{"Loading", m.won ? "Gameplay" : "Menu"}));
        EXPECT_EQ(eng::Time::timeScale(), 1.f);
    }
    EXPECT_TRUE(sawWin);
    EXPECT_TRUE(sawLoss);
}

// The table panel and the screens reached from it.
class TableNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.Open());
        ASSERT_TRUE(t.WaitForTurn());
    }
    // The path must name a node of the loaded scene, because the result of Find is used without a
    // check.
    GenericPanel* Panel(const std::string& path) {
        return t.app().Find(path)->GetComponent<GenericPanel>();
    }
    GenericPanel* Table() { return TableScene::panelOf(HUD::instance); }

    TableScene t{false};
};

TEST_F(TableNavigationTest, PauseStopsTheTableAndEveryWayBackRunsItAgain) {
    struct Case {
        const char* how;
        std::function<void(TableScene&)> pause;
    };
    // The three ways run one after another on the same table, so each round has to leave it
    // running and on top for the next.
    const Case cases[] = {
        {"pause button", [](TableScene& s) { s.app().Tap("HUD/PauseButton"); }},
        {"back key", [](TableScene& s) { s.app().PressKey(eng::Key::Back); }},
        {"focus lost", [](TableScene& s) { s.app().engine().SendFocus(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.pause(t);
        ASSERT_EQ(GenericPanel::CurrentPanel(), Panel("Pause"));
        EXPECT_FALSE(Shown(t.app(), "HUD"));
        EXPECT_EQ(eng::Time::timeScale(), 0.f);
        // No frame has run since the pause screen opened, so it is still fading in and this press
        // must have no effect.
        t.app().PressKey(eng::Key::Back);
        EXPECT_EQ(GenericPanel::CurrentPanel(), Panel("Pause"))
            << "the back key during the fade-in is ignored";
        // The fade goes on although game time is stopped, so after this run the same key counts.
        t.app().RunFor(0.2);
        t.app().PressKey(eng::Key::Back);
        EXPECT_EQ(GenericPanel::CurrentPanel(), Table());
        EXPECT_EQ(eng::Time::timeScale(), 1.f);
        // The table panel fades in again here; without that, the next case's press could be
        // ignored.
        t.app().RunFor(0.2);
        // Sent in all three rounds, so it is also checked after pauses that had nothing to do with
        // focus.
        t.app().engine().SendFocus(true);
        EXPECT_EQ(GenericPanel::CurrentPanel(), Table()) << "focus coming back changes nothing";
    }
}

TEST_F(TableNavigationTest, PauseQuestionsChangeNothingOnNoAndLeaveOnYes) {
    ASSERT_TRUE(t.app().Tap("HUD/PauseButton"));
    t.app().RunFor(0.2);
    ASSERT_TRUE(t.app().Tap("Pause/Frame/Restart"));
    t.app().RunFor(0.2);
    auto* popup = t.app().Find("Popup")->GetComponent<Popup>();
    ASSERT_EQ(GenericPanel::CurrentPanel(), popup);
    EXPECT_TRUE(Shown(t.app(), "Pause")) << "the question is asked over the pause screen";
    ASSERT_TRUE(t.app().Tap("Popup/Frame/No"));
    EXPECT_EQ(GenericPanel::CurrentPanel(), Panel("Pause"));
    // Time for a wrongly started scene change to show itself, since a scene loaded by mistake
    // might appear only some frames later.
    t.app().RunFor(0.5);
    EXPECT_EQ(t.app().engine().currentScene(), "Gameplay");

    // Answering No left the pause screen current, so the second question is asked from there
    // without pausing again.
    ASSERT_TRUE(t.app().Tap("Pause/Frame/ToMenu"));
    t.app().RunFor(0.2);
    ASSERT_TRUE(t.app().Tap("Popup/Frame/Yes"));
    // ScenesUntil gives the scenes passed on the way, so this also fails if the menu is reached
    // without the loading scene.
    EXPECT_EQ(uitest::ScenesUntil(t.app(), "Menu"), (std::vector<std::string>{"Loading", "Menu"}));
    EXPECT_EQ(eng::Time::timeScale(), 1.f) << "the loading scene restores game time";
}

TEST_F(TableNavigationTest, HelpAndHintHistoryOpenFromTheTableAndGoBackToIt) {
    struct Case {
        const char* control;
        const char* panel;
        const char* close;
    };
    // Each page is paired with the control that opens it and its own close button, as the two
    // pages name theirs differently.
    for (const Case& c : {Case{"HUD/HelpButton", "Help", "Help/Back"},
                          Case{"HUD/Hint", "HintsHistory", "HintsHistory/Frame/Close"}}) {
        SCOPED_TRACE(c.panel);
        ASSERT_TRUE(t.app().Tap(c.control));
        EXPECT_EQ(GenericPanel::CurrentPanel(), Panel(c.panel));
        EXPECT_EQ(eng::Time::timeScale(), 0.f);
        t.app().RunFor(0.2);
        ASSERT_TRUE(t.app().Tap(c.close));
        EXPECT_EQ(GenericPanel::CurrentPanel(), Table());
        EXPECT_TRUE(t.hud().buttonsShown) << "the turn still waits for the human";
        // The table must have faded in before the next round taps one of its controls.
        t.app().RunFor(0.2);
    }
    // By the human's first turn the history already holds some text.
    EXPECT_FALSE(TextOf(t.app(), "HintsHistory/Frame/Scroll/Content/Text").empty());
}

}  // namespace
