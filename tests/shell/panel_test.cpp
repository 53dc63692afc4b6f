/*
 * Loads a small scene of panels and checks how they replace, cover and return to one another, by
 * direct calls, by the Back key and through a yes/no popup. The scene is registered once per test,
 * and each Open runs its builder again, which refills the fixture's panel pointers. The tests then
 * follow the static current panel, the BackPanel links and what is shown. Settle runs time forward
 * between steps, because several results depend on whether a fade-in has ended.
 */
#include <gtest/gtest.h>

#include "scenes/ui_kit.h"
#include "shell/fade_manager.h"
#include "shell/menu_root.h"
#include "shell/popup.h"
#include "shell_fixture.h"

namespace {

using shelltest::FakeClip;
using shelltest::Shown;

// A scene of plain panels: Main opens first; Over is an overlay. Built in the
// order Main, Over, Next so that an overlay updates before the panel beneath.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        app->engine().RegisterScene("Panels", [this](eng::Node& root) {
            AddAudioManager(root);
            main = ui::ScreenPanel(root, "Main");
            over = ui::ScreenPanel(root, "Over", true);
            next = ui::ScreenPanel(root, "Next");
            popup = ui::BuildPopup(root);
            menuRoot = ui::AddMenuRoot(root, main);
            menuRoot->DefaultClip = FakeClip("click");
            // Read when the scene is built, not when it is registered, so Open must set withFade
            // before it calls LoadScene.
            if (withFade) ui::FadeOverlay(root);
        });
        app->engine().RegisterScene("Other", [](eng::Node&) {});
    }
    void Open(bool fade = false) {
        withFade = fade;
        // Taken before the load: on a repeated Open the old scene's panel may still be current,
        // and without the generation check the wait could end at once with pointers from the old
        // scene.
        const int generation = app->engine().sceneGeneration();
        app->engine().LoadScene("Panels");
        ASSERT_TRUE(app->RunUntil(
            [&] {
                return app->engine().sceneGeneration() != generation &&
                       GenericPanel::CurrentPanel() != nullptr;
            },
            1));
    }
    // Long enough for a panel's fade-in, which has brought alpha to 1 by then.
    void Settle() { app->RunFor(0.2); }
    long long Clicks() { return app->audio().PlayCount("click"); }

    shelltest::FreshApp app;
    bool withFade = false;
    // These point into the loaded scene, which the builder sets anew at each load. Once another
    // scene is loaded they must not be followed until Open has run again.
    GenericPanel* main = nullptr;
    GenericPanel* over = nullptr;
    GenericPanel* next = nullptr;
    Popup* popup = nullptr;
    MenuRoot* menuRoot = nullptr;
};

TEST_F(PanelTest, SwitchAndBackHideAndShowByWhichSideIsAnOverlay) {
    struct Case {
        bool fromOverlay, toOverlay;
        bool fromShownAfterSwitch;
        bool fromShownAfterBack, toShownAfterBack;
    };
    // The panel being left stays visible only if the one being opened is an overlay, in both
    // directions. In the second case Main stays under the overlay Next and Back hides Next; in the
    // third the switch hides Main, but going back to the overlay Main leaves Next shown beneath
    // it.
    for (const Case& c :
         {Case{false, false, false, true, false}, Case{false, true, true, true, false},
          Case{true, false, false, true, true}, Case{true, true, true, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "from overlay " << c.fromOverlay << ", to overlay " << c.toOverlay);
        Open();
        ASSERT_EQ(GenericPanel::CurrentPanel(), main);
        // Set on freshly loaded panels, so each case starts without the flags or links of the one
        // before.
        main->showPreviousScreen = c.fromOverlay;
        next->showPreviousScreen = c.toOverlay;
        Settle();
        main->SwitchToPanel(next);
        EXPECT_EQ(GenericPanel::CurrentPanel(), next);
        EXPECT_EQ(next->BackPanel, main);
        EXPECT_EQ(Shown(*app, "Main"), c.fromShownAfterSwitch);
        EXPECT_TRUE(Shown(*app, "Next"));
        Settle();
        next->Back();
        EXPECT_EQ(GenericPanel::CurrentPanel(), main);
        EXPECT_EQ(Shown(*app, "Main"), c.fromShownAfterBack);
        EXPECT_EQ(Shown(*app, "Next"), c.toShownAfterBack);
    }
}

TEST_F(PanelTest, OpeningAVisiblePanelKeepsItsFadeAndSwitchingToTheCurrentOneIsIgnored) {
    Open();
    // Open returns as soon as there is a current panel, which catches Main in the middle of its
    // fade.
    EXPECT_LT(main->cg->alpha, 1) << "the first panel fades in too";
    Settle();
    main->Open();
    EXPECT_FLOAT_EQ(main->cg->alpha, 1);

    main->SwitchToPanel(next);
    Settle();
    // Cleared so that the link checked below can only come from the switches that follow. The
    // first sets it to next; the other two target the panel that is already current, and if they
    // counted, over would lead back to itself or to main.
    over->BackPanel = nullptr;
    next->SwitchToPanel(over);
    over->SwitchToPanel(over);
    main->SwitchToPanel(over);
    EXPECT_EQ(over->BackPanel, next);
    EXPECT_FALSE(Shown(*app, "Main"));
}

TEST_F(PanelTest, SwapKeepsTheWayBackOfThePanelItOpens) {
    Open();
    Settle();
    // A switch would overwrite this link with main, as the first test shows. The swap leaves it
    // alone, so Back leads to over, which has not been open before.
    next->BackPanel = over;
    main->SwapWithPanel(next);
    EXPECT_FALSE(Shown(*app, "Main"));
    EXPECT_EQ(GenericPanel::CurrentPanel(), next);
    Settle();
    next->Back();
    EXPECT_EQ(GenericPanel::CurrentPanel(), over);
    EXPECT_TRUE(Shown(*app, "Over"));
    EXPECT_FALSE(Shown(*app, "Main"));
}

TEST_F(PanelTest, BackKeyWaitsForTheFadeInAndMovesOnePanelPerPress) {
    Open();
    Settle();
    main->SwitchToPanel(next);
    Settle();
    next->SwitchToPanel(over);
    app->PressKey(eng::Key::Back);
    EXPECT_EQ(GenericPanel::CurrentPanel(), over) << "pressed within the first 1/8 s";
    // Together with the press above this passes 0.125 s, so the same key now works.
    app->RunFor(0.15);
    app->PressKey(eng::Key::Back);
    EXPECT_EQ(GenericPanel::CurrentPanel(), next);
    EXPECT_FALSE(Shown(*app, "Over"));
    // Next has its own way back to Main, so a press seen by both panels in one frame would end at
    // Main.
    EXPECT_TRUE(Shown(*app, "Next")) << "one press, one panel back";
    // No wait is needed here: Next stayed visible under the overlay and does not fade in again.
    app->PressKey(eng::Key::Back);
    EXPECT_EQ(GenericPanel::CurrentPanel(), main);
    EXPECT_TRUE(Shown(*app, "Main"));
}

TEST_F(PanelTest, BackKeyDoesNothingWhileTheSceneFades) {
    Open(true);
    main->SwitchToPanel(next);
    app->RunFor(0.2);
    // The panel has finished its own fade while the scene's is still running, so only the scene
    // fade can be holding the key back. Both asserts pin down that window.
    ASSERT_FLOAT_EQ(next->cg->alpha, 1);
    ASSERT_TRUE(FadeManager::IsFading());
    app->PressKey(eng::Key::Back);
    EXPECT_EQ(GenericPanel::CurrentPanel(), next);
    app->RunFor(0.2);
    ASSERT_FALSE(FadeManager::IsFading());
    app->PressKey(eng::Key::Back);
    EXPECT_EQ(GenericPanel::CurrentPanel(), main);
}

TEST_F(PanelTest, PopupNoClosesWithAClickAndYesClosesAndRuns) {
    Open();
    Settle();
    int ran = 0;
    popup->OpenPopup("Sure?", [&ran] { ++ran; });
    EXPECT_EQ(shelltest::TextOf(*app, "Popup/Frame/Question"), "Sure?");
    EXPECT_TRUE(Shown(*app, "Main")) << "the question is asked over the screen";
    Settle();
    // A baseline, so that only the click of the No button is counted.
    const long long clicksBefore = Clicks();
    ASSERT_TRUE(app->Tap("Popup/Frame/No"));
    EXPECT_FALSE(Shown(*app, "Popup"));
    EXPECT_EQ(GenericPanel::CurrentPanel(), main);
    EXPECT_EQ(Clicks(), clicksBefore + 1);
    EXPECT_EQ(ran, 0);

    popup->OpenPopup("Sure?", [&ran] { ++ran; });
    Settle();
    ASSERT_TRUE(app->Tap("Popup/Frame/Yes"));
    EXPECT_FALSE(Shown(*app, "Popup"));
    EXPECT_EQ(GenericPanel::CurrentPanel(), main);
    EXPECT_EQ(ran, 1);

    // Yes during the fade-in cannot close the popup yet, but the action runs.
    popup->OpenPopup("Sure?", [&ran] { ++ran; });
    popup->Yes();
    EXPECT_TRUE(Shown(*app, "Popup"));
    EXPECT_EQ(ran, 2);
}

TEST_F(PanelTest, AnUnloadedScenesPanelIsNoLongerCurrent) {
    Open();
    ASSERT_EQ(GenericPanel::CurrentPanel(), main);
    app->engine().LoadScene("Other");
    app->Frames(1);
    // The other scene builds no panel, so nothing could replace the old pointer; it has to be
    // cleared when its scene goes.
    EXPECT_EQ(GenericPanel::CurrentPanel(), nullptr);
    EXPECT_EQ(MenuRoot::instance, nullptr);
    Open();
    EXPECT_EQ(GenericPanel::CurrentPanel(), main);
}

}  // namespace
