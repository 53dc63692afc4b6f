/*
 * Plays through the pause screen from a small Gameplay scene, with the real menu and loading
 * scenes registered beside it. Each test starts at the table, opens the pause screen through the
 * table's button and taps its controls by node path. Results are read from stored preferences,
 * audio volumes, the visible panels and the global time scale. That scale follows the table panel:
 * hiding it stops game time and showing it starts it again, so a test that expects time to run
 * must first get back to the table or leave the scene.
 */
#include "shell/pause.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "lang/language_pack.h"
#include "scenes/history_screens.h"
#include "scenes/loading.h"
#include "scenes/menu.h"
#include "scenes/ui_kit.h"
#include "shell/fade_manager.h"
#include "shell/menu_root.h"
#include "shell_fixture.h"
#include "table/hand_history.h"

namespace {

using shelltest::RunUntilScene;
using shelltest::Shown;

// A stand-in table: its panel has a pause button that opens the real pause
// screen, as the gameplay scene wires it. Game time stops while the table
// panel is hidden, as the action controls do.
class TimeWithPanel : public eng::Component {
public:
    void OnEnable() override { eng::Time::SetTimeScale(1); }
    void OnDisable() override { eng::Time::SetTimeScale(0); }
};

class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine& e = app->engine();
        // Needed because leaving and restarting pass through the loading scene, and leaving ends
        // in the menu.
        RegisterMenuScene(e);
        RegisterLoadingScene(e);
        e.RegisterScene("Gameplay", [](eng::Node& root) {
            AddAudioManager(root);
            GenericPanel* table = ui::ScreenPanel(root, "Table");
            table->node().AddComponent<TimeWithPanel>();
            // Built before the pause panel, which takes it as the target of its History button;
            // the pause panel in turn must exist before the table's button can capture it.
            GenericPanel* history = ui::BuildHistoryPanel(root);
            eng::Node* pause = ui::BuildPausePanel(root, nullptr, history);
            ui::IconButton(table->node(), "PauseButton", "UI/icon_pause", [table, pause] {
                table->SwitchToPanel(pause->GetComponent<GenericPanel>());
            });
            ui::AddMenuRoot(root, table);
            ui::FadeOverlay(root);
        });
        e.LoadScene("Gameplay");
        shelltest::UseFakeTracks();
        // Half a second covers the fade of the scene and of the table panel, so the first tap
        // meets a screen that is ready.
        app->RunFor(0.5);
    }
    // Has to start from the visible table, since it taps the table's own button. The wait lets the
    // pause screen fade in before a test taps it.
    void OpenPause() {
        ASSERT_TRUE(app->Tap("Table/PauseButton"));
        app->RunFor(0.2);
        ASSERT_TRUE(Shown(*app, "Pause"));
    }
    std::string SwitchPicture(const std::string& row) {
        auto* img = app->Find("Pause/Frame/" + row + "/Switch")->GetComponent<eng::Image>();
        // A switch without a sprite yields a text that matches neither picture, so the comparison
        // fails readably instead of following a null pointer.
        return img->sprite ? img->sprite->path : "<none>";
    }
    shelltest::FreshApp app;
};

TEST_F(PauseTest, SwitchesShowTheStoredStateAndStoreTheToggledOne) {
    struct Case {
        const char* row;
        const char* key;
        bool isFloat;
        float stored;  // < 0: nothing stored
        bool shownOn;
        // Also decides the picture expected after the tap: on for 1, off for 0.
        float afterTap;
    };
    // With nothing stored a switch shows on and a tap stores 0. A stored 0 shows off and becomes
    // 1. A volume of 0.5 shows off as well, but a tap takes it to 0, not to 1.
    const Case cases[] = {
        {"Music", "MusicVolume", true, -1, true, 0},
        {"Music", "MusicVolume", true, 0, false, 1},
        {"Music", "MusicVolume", true, 0.5f, false, 0},
        {"Sound", "SoundVolume", true, -1, true, 0},
        {"Sound", "SoundVolume", true, 0, false, 1},
        {"Sound", "SoundVolume", true, 0.5f, false, 0},
        {"WinCheer", "WinCheer", false, -1, true, 0},
        {"WinCheer", "WinCheer", false, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << " stored " << c.stored);
        // Removes what the previous case's tap stored; the cases with nothing stored depend on it.
        eng::Prefs::DeleteAll();
        if (c.stored >= 0) {
            c.isFloat ? eng::Prefs::SetFloat(c.key, c.stored)
                      : eng::Prefs::SetInt(c.key, static_cast<int>(c.stored));
        }
        // All cases share one loaded scene, so the pictures must be brought up to date from the
        // preferences each time the screen opens, not just when it is built.
        OpenPause();
        EXPECT_EQ(SwitchPicture(c.row), c.shownOn ? "UI/switch_on" : "UI/switch_off");
        ASSERT_TRUE(app->Tap(std::string("Pause/Frame/") + c.row + "/Switch"));
        // The default of -1 matches neither expected value, so a tap that stored nothing is
        // noticed.
        const float now = c.isFloat ? eng::Prefs::GetFloat(c.key, -1)
                                    : static_cast<float>(eng::Prefs::GetInt(c.key, -1));
        EXPECT_FLOAT_EQ(now, c.afterTap);
        EXPECT_EQ(SwitchPicture(c.row), c.afterTap == 1 ? "UI/switch_on" : "UI/switch_off");
        // Back to the table, where the next case's OpenPause finds its button.
        ASSERT_TRUE(app->Tap("Pause/Frame/Resume"));
        app->RunFor(0.2);
        ASSERT_TRUE(Shown(*app, "Table"));
    }
}

TEST_F(PauseTest, SoundSwitchMovesTheListenerAndMusicSwitchTheMusicSource) {
    OpenPause();
    app->Tap("Pause/Frame/Sound/Switch");
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0);
    // Checked before the music switch is tapped: turning sound off silences the listener and
    // leaves the music source's own volume at 1.
    EXPECT_FLOAT_EQ(AudioManager::instance->musicSource->volume(), 1);
    app->Tap("Pause/Frame/Music/Switch");
    EXPECT_FLOAT_EQ(AudioManager::instance->musicSource->volume(), 0);
}

TEST_F(PauseTest, ResumeGoesBackToTheTableAndRunsGameTime) {
    OpenPause();
    EXPECT_FALSE(Shown(*app, "Table"));
    // The table panel is hidden, which disabled its TimeWithPanel and set the scale to 0. Resume
    // enables it again, so the scale is 1 directly after the tap.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
    ASSERT_TRUE(app->Tap("Pause/Frame/Resume"));
    EXPECT_TRUE(Shown(*app, "Table"));
    EXPECT_FALSE(Shown(*app, "Pause"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

// The hands played so far open from the pause screen, a hand in the replay;
// backing out of both comes to the pause screen again, and Resume to the
// same table, game time having stood still meanwhile.
TEST_F(PauseTest, TheHandHistoryOpensFromThePauseScreenAndLeadsBackToIt) {
    HandRecord h;
    h.seatCount = 2;
    h.dealer = 1;
    h.bigBlind = 100;
    h.seats = {{0, "Ann", 1000, 1050, {12, 25}, -1, HandRecord::kNoClass},
               {1, "Bob", 1000, 950, {0, 14}, -1, HandRecord::kNoClass}};
    // The amounts agree with the seats: 50 from Bob and 100 from Ann make the payout of 150, so
    // Ann ends at 1000 - 100 + 150 = 1050 and Bob at 1000 - 50 = 950.
    h.events = {{1, 0, 50, false}, {0, 0, 100, false}, {1, 0, 0, true}};
    h.payouts = {150, 0};
    HandHistory::Append(h);
    OpenPause();
    // Read once the pause screen is up and the scale is 0, so the exact comparison further down
    // holds only if no game time passes on the way.
    const double gameTime = eng::Time::time();
    // Each screen is tapped once it has faded in, as a player would.
    const auto showing = [&](const char* name) {
        return app->RunUntil(
            [&] {
                GenericPanel* p = GenericPanel::CurrentPanel();
                // A panel becomes current before it is fully visible, so the name alone would let
                // the next tap come too early.
                return p != nullptr && p->node().name == name && p->cg->alpha >= 1;
            },
            2);
    };
    ASSERT_TRUE(app->Tap("Pause/Frame/History"));
    ASSERT_TRUE(showing("History"));
    ASSERT_TRUE(app->Tap("History/Body/0"));
    ASSERT_TRUE(showing("Replay"));
    // The replay is left by key and the history by its button, which covers both ways back.
    app->PressKey(eng::Key::Back);
    ASSERT_TRUE(showing("History"));
    ASSERT_TRUE(app->Tap("History/Back"));
    ASSERT_TRUE(showing("Pause"));
    EXPECT_TRUE(Shown(*app, "Pause"));
    EXPECT_DOUBLE_EQ(eng::Time::time(), gameTime) << "the hand waited";
    // Also shows that the visit to the other screens left the pause screen's own way back to the
    // table intact.
    ASSERT_TRUE(app->Tap("Pause/Frame/Resume"));
    EXPECT_TRUE(Shown(*app, "Table"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(PauseTest, LeavingAndRestartingAskFirstAndGoThroughLoading) {
    struct Case {
        const char* button;
        const char* question;
        const char* target;
    };
    for (const Case& c : {Case{"ToMenu", "TID_SURE_TOMENU", "Menu"},
                          Case{"Restart", "TID_SURE_RESTART", "Gameplay"}}) {
        SCOPED_TRACE(c.button);
        // Yes leads out of the scene, so each case loads a fresh table to pause from.
        app->engine().LoadScene("Gameplay");
        app->RunFor(0.5);
        OpenPause();
        const std::string button = std::string("Pause/Frame/") + c.button;
        ASSERT_TRUE(app->Tap(button));
        app->RunFor(0.2);
        EXPECT_TRUE(Shown(*app, "Popup"));
        // The menu on the way has loaded the language pack.
        EXPECT_EQ(shelltest::TextOf(*app, "Popup/Frame/Question"),
                  LanguagePack::GetTranslatedString(c.question, "default"));
        ASSERT_TRUE(app->Tap("Popup/Frame/No"));
        // Long enough for a scene change started by mistake to replace the pause screen.
        app->RunFor(1);
        EXPECT_FALSE(Shown(*app, "Popup"));
        EXPECT_TRUE(Shown(*app, "Pause"));
        EXPECT_FALSE(FadeManager::IsFading()) << "no changes nothing";

        ASSERT_TRUE(app->Tap(button));
        app->RunFor(0.2);
        const int generation = app->engine().sceneGeneration();
        ASSERT_TRUE(app->Tap("Popup/Frame/Yes"));
        ASSERT_TRUE(RunUntilScene(*app, c.target));
        // One load for the loading scene and one for the target. This matters most for Restart,
        // whose target has the name of the scene already running, so the name alone would not
        // prove a reload.
        EXPECT_EQ(app->engine().sceneGeneration(), generation + 2) << "through the loading scene";
        // Pausing had set the scale to 0. The menu has no TimeWithPanel to raise it, so on that
        // route it must be restored by other means.
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    }
}

}  // namespace
