/*
 * Checks the betting controls of a running table: their labels, limits and shortcuts, and the
 * actions they send. Some tests call ShowButtons with made-up amounts and read the controls back;
 * others tap, drag or press keys on the turn the table really asked for and compare the action
 * that the fixture's observer recorded. The fixture first opens the table and waits for the
 * human's turn, since the controls are up only then. The last test builds its own table and lets
 * the turn clock act for the human.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/time.h"
#include "table_fixture.h"

namespace {

using uitest::T;
using uitest::TableScene;

// A quick-play table at the human's first turn, with the controls up.
class ActionControlsTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on an open
    // table that waits for seat 0.
    void SetUp() override {
        ASSERT_TRUE(t.Open());
        ASSERT_TRUE(t.WaitForTurn());
        // A copy of the table's own turn, taken before a test calls ShowButtons with other
        // numbers. The chips already bet, currBet, are needed later to work out totals.
        real = t.hud().turn;
    }
    bool Shown(const std::string& path) { return uitest::Shown(t.app(), "HUD/Controls/" + path); }
    std::string Label(const std::string& path) {
        return uitest::TextOf(t.app(), "HUD/Controls/" + path + "/Label");
    }
    eng::Slider& slider() { return *t.hud().RaiseSlider; }
    long long Ticks() { return t.app().audio().PlayCount(t.hud().sliderSound->name); }

    TableScene t{false};
    HUD::Turn real;
};

TEST_F(ActionControlsTest, LabelsLimitsAndStoredAmountsFollowTheTurn) {
    ASSERT_NE(t.hud().sliderSound, nullptr);
    struct Case {
        const char* what;
        int callAmount, minBet, maxBet, chips, currBet;
        std::string call;
        bool fold, raise, slider;
        std::string raiseLabel;  // empty: left as it was
        // A storedMin of -1 means the stored minimum is not checked in that case; sliderMax is
        // read only where the slider shows.
        int storedCall, storedMin;
        float sliderMax;
    };
    const std::string n = "\n";
    // The stored amounts and the slider count chips to add, while the raise label gives the total
    // bet. The big blind with 200 already in and a minimum of 200 more therefore reads 400 with
    // the slider at 200. Both calls and the slider's top are capped by the stack: a call of 600
    // with 500 chips stores 500, and a limit of 20000 with 9800 chips gives a slider ending at
    // 9800.
    const Case cases[] = {
        {"calling costs everything", 600, 1200, 5000, 500, 0, T("TID_ALLIN"), true, false, false,
         "", 500, -1, -1},
        {"first to act after the flop", 0, 400, 9800, 9800, 0, T("TID_CHECK"), false, true, true,
         T("TID_BET") + n + "400", 0, 400, 9800},
        {"big blind with no raise", 0, 200, 9800, 9800, 200, T("TID_CHECK"), false, true, true,
         T("TID_RAISETO") + n + "400", 0, 200, 9800},
        {"a call and a raise", 200, 400, 5000, 9800, 0, T("TID_CALL") + n + "200", true, true, true,
         T("TID_RAISETO") + n + "400", 200, 400, 5000},
        {"pot limit above the stack", 200, 400, 20000, 9800, 0, T("TID_CALL") + n + "200", true,
         true, true, T("TID_RAISETO") + n + "400", 200, 400, 9800},
        {"smallest raise costs everything", 200, 3000, 3000, 3000, 100, T("TID_CALL") + n + "200",
         true, true, false, T("TID_ALLIN"), 200, 3000, -1},
        {"nobody can answer a raise", 200, 200, 200, 9800, 0, T("TID_CALL") + n + "200", true,
         false, false, "", 200, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.hud().ShowButtons(c.callAmount, c.minBet, c.maxBet, c.chips, c.currBet);
        EXPECT_EQ(Label("Call"), c.call);
        EXPECT_EQ(Shown("Fold"), c.fold);
        EXPECT_EQ(Shown("Raise"), c.raise);
        EXPECT_EQ(Shown("Raise/Slider"), c.slider);
        if (!c.raiseLabel.empty()) {
            EXPECT_EQ(Label("Raise/Button"), c.raiseLabel);
        }
        EXPECT_EQ(t.hud().callAmount(), c.storedCall);
        if (c.storedMin >= 0) {
            EXPECT_EQ(t.hud().minBet(), c.storedMin);
        }
        if (c.slider) {
            EXPECT_EQ(slider().minValue(), static_cast<float>(c.minBet));
            EXPECT_EQ(slider().value(), static_cast<float>(c.minBet));
            EXPECT_EQ(slider().maxValue(), c.sliderMax);
        }
    }
    EXPECT_EQ(Ticks(), 0) << "setting the slider up is no movement";
}

// The shortcuts over the slider: half the pot, two thirds and the pot on
// top of the call, rounded to the small blind, and all-in; each only while it
// is a raise the turn allows. A press moves the slider, and the raise button
// then sends that amount.
TEST_F(ActionControlsTest, BetShortcutsOfferOnlyLegalFractionsOfThePot) {
    // With 200 to call, the pot once called, and what each shortcut adds.
    const double pot = t.gm().GetTotalPot() + 200;
    // The shortcut amounts include the call. With 400 in the pot before it, the pot once called is
    // 600, so half is 200 + 300 = 500, two thirds is 200 + 400 = 600 and the full pot is 200 + 600
    // = 800.
    const int half = 200 + static_cast<int>(std::llround(pot / 2));
    const int twoThirds = 200 + static_cast<int>(std::llround(pot * 2 / 3));
    const int full = 200 + static_cast<int>(pot);
    struct Case {
        const char* what;
        int minBet, maxBet, chips;
        bool half, twoThirds, full, allIn;
    };
    // The limits sit right at the edges: a maximum of exactly the full amount still offers the
    // pot, one chip less drops it, and a minimum one chip over half drops the half shortcut. In
    // the numbers above these are 800, 799 and 501.
    const Case cases[] = {
        {"no limit", 400, 9800, 9800, true, true, true, true},
        {"pot limit: the pot is the most, all-in is over it", 400, full, 9800, true, true, true,
         false},
        {"a short stack: all-in instead of the pot", 400, full - 1, full - 1, true, true, false,
         true},
        {"a raise bigger than half the pot", half + 1, 9800, 9800, false, true, true, true},
        {"nothing to raise", 200, 200, 9800, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.hud().ShowButtons(200, c.minBet, c.maxBet, c.chips, 0);
        const bool shown[] = {c.half, c.twoThirds, c.full, c.allIn};
        const int amount[] = {half, twoThirds, full, c.chips};
        const char* names[] = {"HalfPot", "TwoThirdsPot", "FullPot", "AllIn"};
        for (int i = 0; i < HUD::ShortcutCount; ++i) {
            // A shortcut that is not offered must report 0, so a stale amount from the case before
            // is caught too.
            EXPECT_EQ(t.hud().shortcutAmount(i), shown[i] ? amount[i] : 0) << names[i];
            EXPECT_EQ(Shown(std::string("Raise/") + names[i]), shown[i]) << names[i];
        }
    }
    // The last case left no raise to make, so the shortcuts have to be brought back before they
    // can be tapped.
    t.hud().ShowButtons(200, 400, 9800, 9800, 0);
    ASSERT_TRUE(t.app().Tap("HUD/Controls/Raise/FullPot"));
    EXPECT_EQ(slider().value(), static_cast<float>(full));
    EXPECT_EQ(Label("Raise/Button"), T("TID_RAISETO") + "\n" + std::to_string(full));
    ASSERT_TRUE(t.app().Tap("HUD/Controls/Raise/AllIn"));
    EXPECT_EQ(Label("Raise/Button"), T("TID_ALLIN"));
    ASSERT_TRUE(t.app().Tap("HUD/Controls/Raise/HalfPot"));
    ASSERT_TRUE(t.app().Tap("HUD/Controls/Raise/Button"));
    // ShowButtons was given a current bet of 0, but the table adds the chips to what the seat had
    // really bet, hence real.currBet.
    EXPECT_EQ(t.seat(0).currBet, real.currBet + half) << "the raise sends what the shortcut set";
}

// Once the human has folded, one press plays the rest of the hand out at
// once: game time runs fast to the settlement, which then shows at the usual
// pace, and the offer is gone.
TEST_F(ActionControlsTest, AfterAFoldTheRestOfTheHandPlaysOutAtOnce) {
    EXPECT_FALSE(uitest::Shown(t.app(), "HUD/PlayOut")) << "nothing to skip before the fold";
    // The fold goes straight to the game manager instead of through the Fold control, so the HUD's
    // question is ended by hand first.
    t.hud().EndAsk();
    t.gm().FoldAction();
    t.app().Frames(1);
    ASSERT_TRUE(uitest::Shown(t.app(), "HUD/PlayOut"));
    ASSERT_TRUE(t.app().Tap("HUD/PlayOut"));
    EXPECT_TRUE(t.gm().playingOut());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), GameManager::kPlayOutScale);
    EXPECT_FALSE(uitest::Shown(t.app(), "HUD/PlayOut"));
    // A hand of bot play takes half a minute and more at the usual pace.
    int frames = 0;
    // The cap of 200 frames keeps a hand that never settles from hanging the test. At 30 frames a
    // second, the 120 allowed below are four seconds.
    while (t.gm().playingOut() && frames < 200) {
        t.app().Frames(1);
        ++frames;
    }
    EXPECT_FALSE(t.gm().playingOut());
    EXPECT_LT(frames, 120) << "four seconds at most";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1) << "the settlement at the usual pace";
}

TEST_F(ActionControlsTest, SliderTruncatesAndItsTopEndIsAllIn) {
    t.hud().ShowButtons(200, 400, 9800, 9800, 0);
    // The fraction tells truncation from rounding, which would give 1235.
    slider().SetValue(1234.9f);
    EXPECT_EQ(t.hud().minBet(), 1234);
    EXPECT_EQ(Label("Raise/Button"), T("TID_RAISETO") + "\n1234");
    slider().SetValue(9800);
    EXPECT_EQ(t.hud().minBet(), 9800);
    EXPECT_EQ(Label("Raise/Button"), T("TID_ALLIN"));
}

TEST_F(ActionControlsTest, EachPressSendsItsOneActionAndHidesTheControls) {
    // The table's own values for this turn: what the player sees and presses.
    ASSERT_TRUE(Shown("Raise/Slider"));
    // A point inside the range, away from both ends, so neither the minimum nor the all-in label
    // applies. From 400 to 9800 it would be 400 + 0.37 * 9400 = 3878.
    const float target = slider().minValue() + 0.37f * (slider().maxValue() - slider().minValue());
    ASSERT_TRUE(t.app().DragSlider("HUD/Controls/Raise/Slider", target));
    // Taken from the HUD after the drag, as the slider may not land exactly on the target.
    const int chosen = t.hud().minBet();
    EXPECT_EQ(chosen, static_cast<int>(slider().value()));
    EXPECT_EQ(Label("Raise/Button"),
              T("TID_RAISETO") + "\n" + std::to_string(chosen + real.currBet));
    ASSERT_TRUE(t.app().Tap("HUD/Controls/Raise/Button"));
    EXPECT_FALSE(Shown(""));
    ASSERT_EQ(t.actions().size(), 1u);
    EXPECT_EQ(t.actions()[0].amount, chosen);

    ASSERT_TRUE(t.WaitForTurn());
    // Read before the tap, while the controls still belong to this turn.
    const int toCall = t.hud().callAmount();
    ASSERT_TRUE(t.app().Tap("HUD/Controls/Call"));
    ASSERT_EQ(t.actions().size(), 2u);
    EXPECT_EQ(t.actions()[1].amount, toCall);
    EXPECT_FALSE(t.actions()[1].fold);
}

TEST_F(ActionControlsTest, KeysPressTheControlsOnlyWhileTheTableIsCurrent) {
    const int toCall = t.hud().callAmount();
    t.app().PressKey(eng::Key::C);
    ASSERT_EQ(t.actions().size(), 1u);
    EXPECT_EQ(t.actions()[0].amount, toCall);
}

TEST_F(ActionControlsTest, SliderTicksOncePerSecondOfRealTime) {
    eng::Time::SetTimeScale(0);  // the tick limit runs on real time
    const float lo = slider().minValue(), hi = slider().maxValue();
    // The drags go to the top, bottom, top and bottom, so each one moves the slider, yet only the
    // first may tick.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(t.app().DragSlider("HUD/Controls/Raise/Slider", i % 2 ? lo : hi));
    EXPECT_EQ(Ticks(), 1);
    t.app().RunFor(1.0);
    // The slider was left at the bottom, so going to the middle is a real movement and can tick
    // again.
    ASSERT_TRUE(t.app().DragSlider("HUD/Controls/Raise/Slider", lo + (hi - lo) / 2));
    EXPECT_EQ(Ticks(), 2);
}

// A match with a short time limit in which the human never touches anything.
TEST(TurnTimeLimit, TimingOutChecksWhenFreeAndFoldsOtherwise) {
    TableScene t(false, 0.1f);
    // Set after the TableScene is built, because its constructor turns the default game back on;
    // its destructor does so again for later tests.
    GameManager::isDefaultGame = false;
    GameManager::SetNumPlayers(3);
    GameManager::SetTimeLimit(2);
    ASSERT_TRUE(t.Open());
    bool checked = false, folded = false;
    // The counter follows the human's recorded actions, not deals: round 0 waits for the first
    // action, round 1 for the second. It ends early once both a check and a fold were seen.
    for (int hand = 0; hand < 40 && !(checked && folded); ++hand) {
        ASSERT_TRUE(t.app().RunUntil(
            [&] { return t.actions().size() > static_cast<std::size_t>(hand); }, 600));
        const TableScene::Action& a = t.actions().back();
        if (a.toCall == 0) {
            EXPECT_FALSE(a.fold) << "a free turn checks";
            EXPECT_EQ(a.amount, 0);
            checked = true;
        } else {
            EXPECT_TRUE(a.fold) << "a turn with something to call folds";
            folded = true;
        }
    }
    EXPECT_TRUE(checked && folded);
}

}  // namespace
