/*
 * Plays the menu from the outside: a test stores preferences, loads the menu scene headless, taps
 * nodes by path or presses the back key, then compares shown texts, the current panel and what was
 * stored. The fixture's helpers carry that pattern: OpenMenu picks a panel and loads, and Settled
 * marks the moment when the result of a tap can be read. The current panel,
 * GameManager::isDefaultGame and GameManager::resumeFrom are process-wide, so the fixture resets
 * them around its tests. Two tests outside the fixture open scenes directly or play a match with
 * the values chosen on the set-up screen.
 */
#include "scenes/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/advanced.h"
#include "engine/prefs.h"
#include "eval/equity.h"
#include "os/device.h"
#include "os/log.h"
#include "progress/avatar.h"
#include "progress/skin_manager.h"
#include "scenes/gameplay.h"
#include "scenes/loading.h"
#include "shell/fade_manager.h"
#include "shell/menu_root.h"
#include "shell/settings.h"
#include "shell_fixture.h"
#include "table/game_manager.h"
#include "table/hand_history.h"
#include "table/match_driver.h"
#include "table/match_snapshot.h"
#include "table/player.h"

namespace {

using shelltest::Shown;
using shelltest::TextOf;

// Expected texts come from the pack itself, in whatever language is current at the call. That
// alone cannot show which language is loaded, so some tests also compare with a literal word.
std::string T(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

// A bot slider's label: the word of its step (0 to 4), then the stored value.
std::string SliderShown(int step, int value) {
    // SliderShown(1, 500), for example, is the text of TID_SCALE_1, two spaces and a coloured 500.
    return T("TID_SCALE_" + std::to_string(step)) + "  <color=#c9d3e6ff>" + std::to_string(value) +
           "</color>";
}

// The real menu and loading scenes of a fresh process, with a stand-in table,
// played by tapping what a player taps. The language is stored before the
// menu opens, so the menu loads the pack in it as after start-up.
class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        // The pointer is static and may still name a panel of an earlier app, so it is cleared
        // before Settled or Current can look at it.
        GenericPanel::SetCurrentPanel(nullptr);
        GameManager::isDefaultGame = true;
        eng::Engine& e = app->engine();
        RegisterMenuScene(e);
        RegisterLoadingScene(e);
        // A bare node is enough here: these tests ask whether the table is reached and with which
        // settings, not how it plays.
        e.RegisterScene("Gameplay", [](eng::Node& root) { root.CreateChild("Table"); });
        eng::Prefs::SetInt("Language", 0);
    }
    ~MenuTest() override {
        // These statics outlive the app. A match left in resumeFrom or a panel still asked for
        // would otherwise be picked up by the next test that loads a scene.
        GameManager::isDefaultGame = true;
        GameManager::resumeFrom.reset();
        OpenMenuOnPanel("Main");
    }

    // Loads the menu (on a screen) and steps until it has faded in.
    bool OpenMenu(const std::string& panel = "Main") {
        // Has to come before LoadScene: the panel asked for is taken up when the menu opens, and
        // it counts for one load only.
        OpenMenuOnPanel(panel);
        // The menu already open may itself be settled. Waiting for a new generation number keeps a
        // second OpenMenu from returning at once on the screen that is about to be replaced.
        const int generation = app->engine().sceneGeneration();
        app->engine().LoadScene("Menu");
        return app->RunUntil(
            [&] { return app->engine().sceneGeneration() != generation && Settled(); }, 2);
    }
    // Both parts are needed, the end of the fade manager's fade and a panel that has reached full
    // alpha. Having no panel counts as not settled, so a wait then runs to its time limit and
    // reports false.
    static bool Settled() {
        GenericPanel* p = GenericPanel::CurrentPanel();
        return !FadeManager::IsFading() && p != nullptr && p->cg->alpha >= 1;
    }
    std::string Current() const {
        GenericPanel* p = GenericPanel::CurrentPanel();
        return p != nullptr ? p->node().name : std::string("<none>");
    }
    // Taps and waits until the screen it leads to has faded in.
    bool Press(const std::string& path) { return app->Tap(path) && app->RunUntil(Settled, 1); }
    // True says only that some panel has settled, not which one, so callers check Current()
    // afterwards. On the main screen, for instance, the panel that settles is the exit question.
    bool Back() {
        app->PressKey(eng::Key::Back);
        return app->RunUntil(Settled, 1);
    }
    // The option of a set-up group that shows as selected, or -1.
    int Marked(const std::string& group) {
        int marked = -1;
        // A group that is not found leaves options null, the loop does not run and the answer is
        // -1, just as for a group with nothing marked.
        eng::Node* options = app->Find("Advanced/Body/" + group + "/Options");
        for (std::size_t i = 0; options != nullptr && i < options->childCount(); ++i) {
            const eng::Button* b = options->child(i)->GetComponent<eng::Button>();
            // Selected means that the graphic and the button's normal colour are both opaque. Any
            // other option must have a fully transparent graphic, so a half-shown mark fails the
            // test instead of passing as unselected.
            if (b->targetGraphic->color.a == 1 && b->colors.normal.a == 1) {
                EXPECT_EQ(marked, -1) << group << " marks two options";
                marked = static_cast<int>(i);
            } else {
                EXPECT_EQ(b->targetGraphic->color.a, 0) << group << " option " << i;
            }
        }
        return marked;
    }

    shelltest::FreshApp app;
};

TEST_F(MenuTest, MainScreenShowsTheProfileAndEveryButtonOpensItsScreenAndComesBack) {
    eng::Prefs::SetString("PlayerName", "Ann");
    eng::Prefs::SetInt("TotalGold", 1250);
    eng::Prefs::SetInt("TotalLevel", 7);
    ASSERT_TRUE(OpenMenu());
    EXPECT_EQ(Current(), "Main");
    EXPECT_TRUE(Shown(*app, "Main/Avatar"));
    EXPECT_EQ(TextOf(*app, "Main/Avatar/Name"), "Ann");
    EXPECT_EQ(TextOf(*app, "Main/Avatar/Gold"), "1,250") << "grouped the English way";
    EXPECT_EQ(TextOf(*app, "Main/Avatar/LevelValue"), "7");
    Avatar::SetPlayerGold(1300);
    EXPECT_EQ(TextOf(*app, "Main/Avatar/Gold"), "1,300") << "the header follows the profile live";
    EXPECT_EQ(TextOf(*app, "Main/Play/Label"), "Play")
        << "the pack is loaded in the stored language";

    // Each row holds the button to tap, the panel it must lead to and the text id of that panel's
    // title. Profile stands twice because the tile and the header both open it.
    const struct {
        const char* button;
        const char* panel;
        const char* title;
    } screens[] = {
        {"Main/CustomGame", "Advanced", "TID_CUSTOMGAME"},
        {"Main/Tiles/Shop", "Shop", "TID_SHOP"},
        {"Main/Tiles/Profile", "Profile", "TID_PROFILE"},
        {"Main/Tiles/Achievements", "Achievements", "TID_ACHIEVEMENTS"},
        {"Main/Tiles/Statistics", "Statistics", "TID_STATISTICS"},
        {"Main/Tiles/Settings", "Settings", "TID_SETTINGS"},
        {"Main/Tiles/Help", "Help", "TID_HELP"},
        {"Main/Avatar", "Profile", "TID_PROFILE"},
        {"Main/History", "History", "TID_HISTORY"},
    };
    // All rows run in one menu without a reload, so each screen also has to leave the main screen
    // in a state from which the next one opens.
    for (const auto& s : screens) {
        SCOPED_TRACE(s.button);
        ASSERT_TRUE(Press(s.button));
        EXPECT_EQ(Current(), s.panel);
        EXPECT_FALSE(Shown(*app, "Main"));
        // The help screen has its title under Top, the other screens in this table under Bar.
        const std::string title =
            std::string(s.panel) + (std::string(s.panel) == "Help" ? "/Top/Title" : "/Bar/Title");
        EXPECT_EQ(TextOf(*app, title), T(s.title));
        // Back by key from one screen, by the back button from the next.
        if (std::string(s.panel) == "Statistics") {
            // The statistics row goes back by the button on the screen, the other rows by the key.
            ASSERT_TRUE(Press(std::string(s.panel) + "/Back"));
        } else {
            ASSERT_TRUE(Back());
        }
        EXPECT_EQ(Current(), "Main");
        EXPECT_TRUE(Shown(*app, "Main/Avatar"));
    }
}

TEST_F(MenuTest, BackKeyOnTheMainScreenAsksBeforeQuitting) {
    ASSERT_TRUE(OpenMenu());
    // The question is a panel like the others, so Back() succeeds once it has faded in.
    ASSERT_TRUE(Back());
    EXPECT_EQ(Current(), "Popup");
    EXPECT_EQ(TextOf(*app, "Popup/Frame/Question"), T("TID_SURE_EXIT"));
    ASSERT_TRUE(Press("Popup/Frame/No"));
    EXPECT_EQ(Current(), "Main");
    EXPECT_FALSE(eng::Application::isQuitting());
    ASSERT_TRUE(Press("Main/Quit"));
    EXPECT_EQ(TextOf(*app, "Popup/Frame/Question"), T("TID_SURE_EXIT"));
    // A plain Tap, since after Yes the application is quitting and there is no next screen to wait
    // for.
    ASSERT_TRUE(app->Tap("Popup/Frame/Yes"));
    EXPECT_TRUE(eng::Application::isQuitting());
}

TEST_F(MenuTest, SetUpScreenMarksTheStoredOptionsAndClearsTheDefaultGame) {
    struct Case {
        const char* key;
        int stored;  // stored before the screen is shown; -1 nothing stored
        const char* group;
        int marked;
    };
    // Rows with -1 pin the defaults. The marked number is a position, not the stored value: the
    // player options start at two, so 9 players is 9 - 2 = 7, and the default position 4 is six
    // players. A time limit of 45 has no option of its own and marks nothing.
    const Case cases[] = {
        {"NumPlayers", -1, "Players", 4},     {"NumPlayers", 9, "Players", 7},
        {"DifficultyLevel", -1, "Stakes", 2}, {"BlindsLevel", -1, "Blinds", 1},
        {"OpenTable", -1, "OpenTable", 1},    {"OpenTable", 1, "OpenTable", 0},
        {"OpenTable", 2, "OpenTable", 1},     {"TimeLimit", -1, "TimeLimit", 0},
        {"TimeLimit", 7, "TimeLimit", 1},     {"TimeLimit", 30, "TimeLimit", 6},
        {"TimeLimit", 45, "TimeLimit", -1},   {"PotLimit", -1, "PotLimit", 1},
        {"PotLimit", 1, "PotLimit", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.stored);
        // Wiping everything makes the row's key the only one stored, so a row with -1 sees a first
        // run and no row inherits the key of the one before.
        eng::Prefs::DeleteAll();
        if (c.stored >= 0) eng::Prefs::SetInt(c.key, c.stored);
        GameManager::isDefaultGame = true;  // as after a quick-play match
        ASSERT_TRUE(OpenMenu());
        ASSERT_TRUE(Press("Main/CustomGame"));
        // Showing the set-up screen is enough to clear the flag; no option has been tapped yet.
        EXPECT_FALSE(GameManager::isDefaultGame);
        EXPECT_EQ(Marked(c.group), c.marked);
    }
}

TEST_F(MenuTest, SetUpOptionsStoreAtOnceAndPlayAppliesThePresets) {
    eng::Prefs::SetInt("AIAggro", 2000);  // where the slider starts
    ASSERT_TRUE(OpenMenu("Advanced"));
    EXPECT_EQ(TextOf(*app, "Advanced/Body/Aggro/Value"), SliderShown(0, 2000));
    EXPECT_EQ(TextOf(*app, "Advanced/Body/Blinds/Options/1/Amount"), "200");
    // One tap on a stakes option changes the stored level, the amounts on the blind options and,
    // as checked further down, both bot sliders.
    ASSERT_TRUE(app->Tap("Advanced/Body/Stakes/Options/0"));
    EXPECT_EQ(Advanced::GetDifficultyLevel(), 0);
    EXPECT_EQ(Marked("Stakes"), 0);
    EXPECT_EQ(TextOf(*app, "Advanced/Body/Blinds/Options/0/Amount"), "10")
        << "blinds follow the chosen stakes";
    EXPECT_EQ(TextOf(*app, "Advanced/Body/Blinds/Options/2/Amount"), "50");
    ASSERT_TRUE(app->Tap("Advanced/Body/Blinds/Options/2"));
    ASSERT_TRUE(app->Tap("Advanced/Body/Players/Options/1"));
    ASSERT_TRUE(app->Tap("Advanced/Body/OpenTable/Options/0"));
    ASSERT_TRUE(app->Tap("Advanced/Body/TimeLimit/Options/3"));
    ASSERT_TRUE(app->Tap("Advanced/Body/PotLimit/Options/0"));
    // The preferences hold values and not option positions: Players option 1 stores 3, TimeLimit
    // option 3 stores 15, and option 0 of OpenTable and PotLimit stores 1.
    EXPECT_EQ(eng::Prefs::GetInt("NumPlayers", 0), 3);
    EXPECT_EQ(eng::Prefs::GetInt("OpenTable", 0), 1);
    EXPECT_EQ(eng::Prefs::GetInt("TimeLimit", 0), 15);
    EXPECT_EQ(eng::Prefs::GetInt("PotLimit", 0), 1);
    EXPECT_EQ(TextOf(*app, "Advanced/Body/TimeLimit/Options/3/Label"),
              LanguagePack::Format(T("TID_TIME_SECONDS"), "15"));

    // The stakes option put its preset on both sliders; they store the value
    // truncated and show its step in words beside the number.
    auto* bluff = app->Find("Advanced/Body/Bluff/Slider")->GetComponent<eng::Slider>();
    // Steps are reckoned for each slider on its own: 500 is step 1 for Bluff, and 2600 is step 1
    // for Aggro, where 2000 was still step 0.
    EXPECT_EQ(TextOf(*app, "Advanced/Body/Bluff/Value"), SliderShown(1, 500));
    EXPECT_EQ(TextOf(*app, "Advanced/Body/Aggro/Value"), SliderShown(1, 2600));
    EXPECT_EQ(eng::Prefs::GetInt("AIAggro", 0), 2600);
    // The fraction .7 tells truncation from rounding, which would have stored 813.
    bluff->SetValue(812.7f);
    EXPECT_EQ(eng::Prefs::GetInt("AIBluff", 0), 812);
    EXPECT_EQ(TextOf(*app, "Advanced/Body/Bluff/Value"), SliderShown(2, 812));
    // A drag reaches its target only roughly, so up to 30 either way is accepted. The label and
    // the value after Play are then compared with what was really stored.
    ASSERT_TRUE(app->DragSlider("Advanced/Body/Aggro/Slider", 3500));
    const int aggro = eng::Prefs::GetInt("AIAggro", 0);
    EXPECT_NEAR(aggro, 3500, 30);
    EXPECT_EQ(TextOf(*app, "Advanced/Body/Aggro/Value"), SliderShown(3, aggro));

    ASSERT_TRUE(app->Tap("Advanced/Play"));
    // Play turns the choices into match settings: 1000 chips for stakes option 0, and as big blind
    // the 50 that its third blind option showed.
    EXPECT_EQ(eng::Prefs::GetInt("StartingChips", 0), 1000);
    EXPECT_EQ(eng::Prefs::GetInt("BigBlind", 0), 50);
    // The stakes preset for Bluff was 500, so 812 shows that Play does not put the preset back
    // over a slider moved since.
    EXPECT_EQ(eng::Prefs::GetInt("AIBluff", 0), 812) << "Play keeps what the sliders show";
    EXPECT_EQ(eng::Prefs::GetInt("AIAggro", 0), aggro);
    // The loading scene stands between the menu and the table, so the two are awaited in turn, and
    // isDefaultGame has to stay false through both.
    ASSERT_TRUE(shelltest::RunUntilScene(*app, "Loading"));
    ASSERT_TRUE(shelltest::RunUntilScene(*app, "Gameplay"));
    EXPECT_FALSE(GameManager::isDefaultGame);
}

// The sliders belong to Classic: another level hides them and shows its own
// line; the level is stored at once, on the set-up and on the settings screen.
TEST_F(MenuTest, TheBotLevelIsChosenOnBothScreensAndTheSlidersShowOnlyWithClassic) {
    ASSERT_TRUE(OpenMenu("Advanced"));
    EXPECT_EQ(Marked("BotLevel"), 0);
    EXPECT_TRUE(app->Find("Advanced/Body/Bluff")->activeInHierarchy());
    EXPECT_EQ(TextOf(*app, "Advanced/Body/BotLevelInfo/Text"), T("TID_BOTLEVEL_INFO_0"));
    // The option's position is the stored level itself, so option 2 stores 2.
    ASSERT_TRUE(app->Tap("Advanced/Body/BotLevel/Options/2"));
    EXPECT_EQ(eng::Prefs::GetInt("BotLevel", 0), 2);
    EXPECT_EQ(Marked("BotLevel"), 2);
    EXPECT_FALSE(app->Find("Advanced/Body/Bluff")->activeInHierarchy());
    EXPECT_FALSE(app->Find("Advanced/Body/Aggro")->activeInHierarchy());
    EXPECT_EQ(TextOf(*app, "Advanced/Body/BotLevelInfo/Text"), T("TID_BOTLEVEL_INFO_2"));
    ASSERT_TRUE(app->Tap("Advanced/Body/BotLevel/Options/0"));
    EXPECT_TRUE(app->Find("Advanced/Body/Aggro")->activeInHierarchy());
    ASSERT_TRUE(Back());

    ASSERT_TRUE(OpenMenu("Settings"));
    EXPECT_EQ(TextOf(*app, "Settings/Body/BotLevel/Step/Name"), T("TID_BOTLEVEL_0"));
    // This screen has one button that steps through the levels. The three taps of this test go
    // from 0 to 1, to 2 and back to 0.
    ASSERT_TRUE(app->Tap("Settings/Body/BotLevel/Step"));
    EXPECT_EQ(GameManager::GetBotLevel(), 1);
    EXPECT_EQ(TextOf(*app, "Settings/Body/BotLevel/Step/Name"), T("TID_BOTLEVEL_1"));
    EXPECT_EQ(TextOf(*app, "Settings/Body/BotLevelInfo/Text"), T("TID_BOTLEVEL_INFO_1"));
    ASSERT_TRUE(app->Tap("Settings/Body/BotLevel/Step"));
    ASSERT_TRUE(app->Tap("Settings/Body/BotLevel/Step"));
    EXPECT_EQ(GameManager::GetBotLevel(), 0) << "after the last level comes Classic";
}

// A device with no reminders (a browser) gets a line saying so, and only then.
TEST_F(MenuTest, TheSettingsScreenSaysWhenTheDeviceHasNoReminders) {
    ASSERT_TRUE(OpenMenu("Settings"));
    // Where reminders exist the node is absent, not just hidden, hence the test for null.
    EXPECT_EQ(app->Find("Settings/Body/RemindersOff"), nullptr);
    // Set before the menu is opened again, so that the second settings screen is made for a device
    // without reminders.
    eng::Device::SetRemindersAvailable(false);
    ASSERT_TRUE(OpenMenu("Settings"));
    ASSERT_TRUE(Shown(*app, "Settings/Body/RemindersOff/Text"));
    EXPECT_EQ(TextOf(*app, "Settings/Body/RemindersOff/Text"), T("TID_REMINDERS_OFF"));
}

TEST_F(MenuTest, QuickPlayIsADefaultMatchAfterTheSetUpScreenToo) {
    ASSERT_TRUE(OpenMenu("Advanced"));
    ASSERT_TRUE(Back());
    // Going back does not restore the flag that the set-up screen cleared, so Play has to set it
    // to true itself. Without that, quick play would run with the custom settings.
    EXPECT_FALSE(GameManager::isDefaultGame);
    ASSERT_TRUE(app->Tap("Main/Play"));
    EXPECT_TRUE(GameManager::isDefaultGame);
    ASSERT_TRUE(shelltest::RunUntilScene(*app, "Loading"));
    ASSERT_TRUE(shelltest::RunUntilScene(*app, "Gameplay"));
}

TEST_F(MenuTest, StatisticsShowTheRecordWithDurationsPastADay) {
    {
        SCOPED_TRACE("fresh");
        ASSERT_TRUE(OpenMenu("Statistics"));
        std::vector<std::string> shown;
        for (int i = 0; i < 8; ++i)
            shown.push_back(TextOf(*app, "Statistics/Body/Record/" + std::to_string(i) + "/Value"));
        // On a fresh profile the counts read 0 and the last duration reads zeros, while rows that
        // have no value yet show a dash.
        EXPECT_EQ(shown, (std::vector<std::string>{"-", "-", "0", "0", "0", "0", "-", "00:00:00"}));
        EXPECT_EQ(TextOf(*app, "Statistics/Body/More/2/Value"), "-") << "no ratio before a hand";
        EXPECT_EQ(TextOf(*app, "Statistics/Body/More/BestHand/Name"), "-");
        EXPECT_FALSE(Shown(*app, "Statistics/Body/More/BestHand/Cards/0"));
    }
    // 3725.4 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds, the fraction dropped.
    // 59.9996 must read as a full minute, never as 59 or 60 seconds. 90000 / 3600 = 25, so the
    // hours run on past a day. A stored 0.4 shows zeros in both rows, not a dash.
    const struct {
        float seconds;
        const char* text;
    } durations[] = {
        {3725.4f, "01:02:05"}, {59.9996f, "00:01:00"}, {90000.f, "25:00:00"}, {0.4f, "00:00:00"}};
    for (const auto& d : durations) {
        SCOPED_TRACE(d.seconds);
        eng::Prefs::SetFloat("StatTimeTotal", d.seconds);
        eng::Prefs::SetFloat("StatTimeLongest", d.seconds);
        ASSERT_TRUE(OpenMenu("Statistics"));
        EXPECT_EQ(TextOf(*app, "Statistics/Body/Record/7/Value"), d.text);
        EXPECT_EQ(TextOf(*app, "Statistics/Body/Record/6/Value"), d.text);
    }

    eng::Prefs::SetInt("StatHighestChipsTotal", 25999);
    // 3 of 8 is 37.5 per cent, which the screen shows as 38%.
    eng::Prefs::SetInt("StatShowdownsWon", 3);
    eng::Prefs::SetInt("StatHandsPlayed", 8);
    eng::Prefs::SetInt("StatHandsWon", 3);
    // The stored rank counts from 1 and the text ids from 0, so rank 1 is named by TID_RANKING_0.
    eng::Prefs::SetInt("StatBestHandRank", 1);
    eng::Prefs::SetString("StatBestHand", "25;24;23;22;21");  // the ace down to the ten of diamonds
    eng::Prefs::SetString("StatStakesPlayed", "10100");
    ASSERT_TRUE(OpenMenu("Statistics"));
    EXPECT_EQ(TextOf(*app, "Statistics/Body/Record/0/Value"), "25,999");
    EXPECT_EQ(TextOf(*app, "Statistics/Body/Record/3/Value"), "3");
    EXPECT_EQ(TextOf(*app, "Statistics/Body/More/2/Value"), "38%");
    EXPECT_EQ(TextOf(*app, "Statistics/Body/More/BestHand/Name"), T("TID_RANKING_0"));
    EXPECT_TRUE(Shown(*app, "Statistics/Body/More/BestHand/Cards/4"));
    // Rebuilds the stored string from the screen, an opaque mark giving 1 and anything else 0, so
    // that all five stakes are compared in one go.
    std::string marks;
    for (int i = 0; i < 5; ++i) {
        const auto* img = app->Find("Statistics/Body/More/StakesPlayed/Marks/" + std::to_string(i))
                              ->GetComponent<eng::Image>();
        marks += img->color.a == 1 ? '1' : '0';
    }
    EXPECT_EQ(marks, "10100");

    // Another language chosen in this menu shows the next time the screen is.
    ASSERT_TRUE(Back());
    LanguagePack::nextLanguage();
    // The panel was filled in the first language already, so it must fetch its texts anew when it
    // is shown again.
    ASSERT_TRUE(Press("Main/Tiles/Statistics"));
    EXPECT_EQ(TextOf(*app, "Statistics/Body/More/BestHand/Name"), T("TID_RANKING_0"));
    // The comparison above would also hold if the language had never changed; the literal Spanish
    // name rules that out.
    EXPECT_EQ(T("TID_RANKING_0"), "Escalera real");
}

TEST_F(MenuTest, SettingsSwitchesStoreAndShowTheirState) {
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(Press("Main/Tiles/Settings"));
    auto* settings = app->Find("Settings")->GetComponent<Settings>();
    auto sprite = [&](const std::string& row) {
        return app->Find("Settings/Body/" + row + "/Switch")->GetComponent<eng::Image>()->sprite;
    };
    // Index 1 is the sprite for on and index 0 the one for off. With nothing stored, all three
    // switches start on.
    for (const char* row : {"Music", "Sound", "Tutorial"})
        EXPECT_EQ(sprite(row), settings->OnOffSprites[1]) << row;
    ASSERT_TRUE(app->Tap("Settings/Body/Music/Switch"));
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("MusicVolume", -1), 0);
    EXPECT_EQ(sprite("Music"), settings->OnOffSprites[0]);
    // The switch acts on the source that is playing, not just on the preference.
    EXPECT_FLOAT_EQ(AudioManager::instance->musicSource->volume(), 0);
    ASSERT_TRUE(app->Tap("Settings/Body/Music/Switch"));
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("MusicVolume", -1), 1);
    EXPECT_EQ(sprite("Music"), settings->OnOffSprites[1]);
    // This switch runs against its key: on means that the tutorial is still to come, so turning it
    // off stores TutorialCompleted as 1.
    ASSERT_TRUE(app->Tap("Settings/Body/Tutorial/Switch"));
    EXPECT_EQ(eng::Prefs::GetInt("TutorialCompleted", 0), 1);
    EXPECT_EQ(sprite("Tutorial"), settings->OnOffSprites[0]);

    // A volume no screen writes shows off and goes to 0 on the next toggle.
    eng::Prefs::SetFloat("SoundVolume", 0.5f);
    // The preference was written past the screen, which has to be told to read it again. The
    // switch is on only at full volume, so 0.5 counts as off.
    settings->Refresh();
    EXPECT_EQ(sprite("Sound"), settings->OnOffSprites[0]);
    ASSERT_TRUE(app->Tap("Settings/Body/Sound/Switch"));
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("SoundVolume", -1), 0);
    EXPECT_FALSE(Shown(*app, "Main/Avatar")) << "the header is hidden on the settings screen";

    // The music track playing, with the next and the previous one.
    const int first = AudioManager::instance->current();
    ASSERT_TRUE(app->Tap("Settings/Body/Track/Picker/Next"));
    const int next = AudioManager::instance->current();
    // The remainder covers the case that the track playing is the last of the list, where next
    // leads to 0.
    EXPECT_EQ(next, (first + 1) % static_cast<int>(AudioManager::instance->Clips.size()));
    EXPECT_EQ(TextOf(*app, "Settings/Body/Track/Picker/Title"), AudioManager::GetTitle());
    ASSERT_TRUE(app->Tap("Settings/Body/Track/Picker/Previous"));
    EXPECT_EQ(AudioManager::instance->current(), first);
}

TEST_F(MenuTest, LanguageStepsThroughAllEightAndTranslatesTheScreenAtOnce) {
    // Starting at 6 of the languages 0 to 7, three steps pass the wrap: 7, then 0, then 1.
    eng::Prefs::SetInt("Language", 6);
    ASSERT_TRUE(OpenMenu("Settings"));
    auto* settings = app->Find("Settings")->GetComponent<Settings>();
    auto* flag = app->Find("Settings/Body/Language/Step/Flag")->GetComponent<eng::Image>();
    EXPECT_EQ(flag->sprite, settings->Flags[6]);
    std::vector<std::string> names;
    for (int step = 0; step < 3; ++step) {
        // Read before the tap, so names[0] belongs to language 6 and names[1] to language 7; their
        // difference shows that the label follows the step.
        names.push_back(TextOf(*app, "Settings/Body/Language/Step/Name"));
        ASSERT_TRUE(app->Tap("Settings/Body/Language/Step"));
        const int expected = (6 + step + 1) % 8;
        EXPECT_EQ(LanguagePack::currentLanguageID(), expected);
        EXPECT_EQ(eng::Prefs::GetInt("Language", -1), expected);
        EXPECT_EQ(flag->sprite, settings->Flags[static_cast<std::size_t>(expected)]);
        EXPECT_EQ(TextOf(*app, "Settings/Bar/Title"), T("TID_SETTINGS"));
        EXPECT_EQ(TextOf(*app, "Settings/Body/Music/Label"), T("TID_MUSIC"));
    }
    EXPECT_EQ(LanguagePack::currentLanguageID(), 1)
        << "from the last language the step wraps to the first";
    EXPECT_NE(names[0], names[1]);
    ASSERT_TRUE(Back());
    EXPECT_EQ(TextOf(*app, "Main/Tiles/Settings/Label"), T("TID_SETTINGS"))
        << "the screen beneath follows";
    // T() follows the current language, so only a literal word can show that the pack really is
    // that of language 1.
    EXPECT_EQ(T("TID_SETTINGS"), "Ajustes");
}

TEST_F(MenuTest, ResetKeepsOnlyTheLanguageAndTheMenuShowsAFreshProfile) {
    const std::vector<std::string> keys = {
        "PlayerName",        "TotalGold",     "TotalLevel",    "AvatarSkin",      "Achievement3",
        "StatHandsWon",      "StatTimeTotal", "NumPlayers",    "DifficultyLevel", "MusicVolume",
        "TutorialCompleted", "WinCheer",      "UnlockedDeck2", "DeckSkin"};
    // The value does not matter, as the test later asks only whether each key is still there. The
    // name is then stored again as text, because the menu shows it.
    for (const std::string& k : keys) eng::Prefs::SetInt(k, 2);
    eng::Prefs::SetString("PlayerName", "Ann");
    eng::Prefs::SetInt("Language", 3);
    ASSERT_TRUE(OpenMenu("Settings"));
    // Silences the music so that the reset has something to undo on the source already playing.
    ASSERT_TRUE(app->Tap("Settings/Body/Music/Switch"));
    EXPECT_FLOAT_EQ(AudioManager::instance->musicSource->volume(), 0);
    ASSERT_TRUE(Press("Settings/Body/Reset"));
    EXPECT_EQ(TextOf(*app, "Popup/Frame/Question"), T("TID_SURE_RESET"));
    ASSERT_TRUE(Press("Popup/Frame/No"));
    EXPECT_EQ(Current(), "Settings");
    EXPECT_TRUE(eng::Prefs::HasKey("TotalGold")) << "no keeps everything";

    ASSERT_TRUE(Press("Settings/Body/Reset"));
    // A plain Tap, so that the keys are checked right after the answer, before the way through the
    // loading scene starts a menu that might store something again.
    ASSERT_TRUE(app->Tap("Popup/Frame/Yes"));
    // MusicVolume is in this list too, so the volume of 1 checked below comes from the default and
    // not from a value written back.
    for (const std::string& k : keys) EXPECT_FALSE(eng::Prefs::HasKey(k)) << k;
    EXPECT_EQ(eng::Prefs::GetInt("Language", -1), 3);
    EXPECT_FLOAT_EQ(AudioManager::instance->musicSource->volume(), 1)
        << "the music switch reads on again, and plays";
    ASSERT_TRUE(shelltest::RunUntilScene(*app, "Loading"));
    ASSERT_TRUE(shelltest::RunUntilScene(*app, "Menu"));
    ASSERT_TRUE(app->RunUntil(Settled, 2));
    EXPECT_EQ(Current(), "Main");
    EXPECT_EQ(TextOf(*app, "Main/Avatar/Name"), T("TID_DEFAULT_NAME")) << "in French";
    EXPECT_EQ(TextOf(*app, "Main/Avatar/Gold"), "0");
    EXPECT_EQ(TextOf(*app, "Main/Avatar/LevelValue"), "0");
}

TEST_F(MenuTest, PanelOptionOpensEachScreenOnceWithTheWayBackToTheMainScreen) {
    // A name that is no menu panel is refused with false.
    EXPECT_FALSE(OpenMenuOnPanel("Casino"));
    for (const std::string& name : MenuPanelNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenMenu(name));
        EXPECT_EQ(Current(), name);
        EXPECT_TRUE(Shown(*app, name));
        // Main is left out because the back key there opens the exit question. Every other panel,
        // though opened directly, must have the main screen one step behind it.
        if (name == "Main") continue;
        ASSERT_TRUE(Back());
        EXPECT_EQ(Current(), "Main");
    }
    ASSERT_TRUE(OpenMenu(""));
    EXPECT_EQ(Current(), "Main") << "the screen is asked for once";
}

TEST(DirectSceneTest, MenuAndTableOpenedFirstLoadTheStoredLanguageAndTheManagers) {
    // Neither scene is reached through the loading scene here, so each has to load the language
    // and create the managers itself. A new app for each round makes sure that the second does not
    // live on what the first created.
    for (const char* scene : {"Menu", "Gameplay"}) {
        SCOPED_TRACE(scene);
        shelltest::FreshApp app;
        GenericPanel::SetCurrentPanel(nullptr);
        eng::Prefs::SetInt("Language", 2);
        eng::Prefs::SetInt("TutorialCompleted", 1);
        RegisterMenuScene(app->engine());
        RegisterGameplayScene(app->engine());
        ASSERT_EQ(AudioManager::instance, nullptr);
        app->engine().LoadScene(scene);
        app->Frames(2);
        EXPECT_EQ(LanguagePack::currentLanguageID(), 2);
        // A text equal to its own id would mean that the pack has no entry for it.
        EXPECT_NE(T("TID_PLAY"), "TID_PLAY");
        ASSERT_NE(AudioManager::instance, nullptr);
        EXPECT_TRUE(AudioManager::instance->musicSource != nullptr);
        if (std::string(scene) == "Menu") {
            EXPECT_EQ(TextOf(*app, "Main/Play/Label"), T("TID_PLAY"));
            EXPECT_EQ(AudioManager::instance->current(), 0);
            EXPECT_TRUE(AudioManager::instance->musicSource->isPlaying())
                << "the menu music, as after start-up";
        }
    }
}

// A custom match chosen on the set-up screen really plays with its values.
TEST(SetUpMatchTest, TheTablePlaysWithTheValuesChosenOnTheSetUpScreen) {
    MatchConfig config;
    config.seed = 5;
    config.policy = Policy::Call;
    // Takes the app from the menu to a table with a GameManager, tapping as a player would, and
    // the driver then plays that match.
    config.setUp = [](eng::HeadlessApp& app) {
        GenericPanel::SetCurrentPanel(nullptr);
        RegisterMenuScene(app.engine());
        RegisterLoadingScene(app.engine());
        OpenMenuOnPanel("Advanced");
        app.engine().LoadScene("Menu");
        app.Frames(2);
        // The stakes come before the blinds because the amounts offered as blinds depend on them.
        for (const char* option :
             {"Players/Options/1", "Stakes/Options/1", "Blinds/Options/2", "OpenTable/Options/0",
              "TimeLimit/Options/3", "PotLimit/Options/0"}) {
            EXPECT_TRUE(app.Tap(std::string("Advanced/Body/") + option)) << option;
        }
        EXPECT_TRUE(app.Tap("Advanced/Play"));
        EXPECT_TRUE(app.RunUntil([&] { return GameManager::instance != nullptr; }, 60));
    };
    MatchDriver driver(config);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_FALSE(GameManager::isDefaultGame);
    bool checked = false;
    // The figures below hold only at the first deal, before chips move from seat to seat. The flag
    // skips later hands and, checked at the end, shows that the callback ran at all.
    driver.onDealt = [&checked](MatchDriver& d) {
        if (checked) return;
        checked = true;
        GameManager& g = d.gm();
        int seated = 0;
        for (const Player* p : g.players) seated += p->state != Player::State::Inactive;
        EXPECT_EQ(seated, 3);
        const int bigBlind = d.seat(g.BBid).currBet;
        const int smallBlind = d.seat(g.SBid).currBet;
        // 250 is the third blind option at stakes option 1, and the small blind is half of it,
        // 125.
        EXPECT_EQ(bigBlind, 250);
        EXPECT_EQ(smallBlind, 125);
        for (int i = 0; i < 3; ++i) {
            const Player& p = d.seat(i);
            // The blinds have left the stacks by now, so the bet is added back: the big blind's
            // seat has 4750 + 250 = 5000.
            EXPECT_EQ(p.currChips + p.currBet, 5000) << "seat " << i;
        }
        EXPECT_FLOAT_EQ(d.seat(0).timeLimit, 15);
    };
    // At pot limit the largest raise stays below the whole stack while the pot is small.
    int limitedTurns = 0;
    driver.onTurn = [&limitedTurns](MatchDriver& d, const HUD::Turn& turn) {
        // The comparison adds 1 when it is true. The limit need not bite on every turn, so the
        // test asks only that it did at least once.
        limitedTurns += turn.maxBet < turn.callAmount + turn.chips;
        d.gm().BetAction(turn.callAmount);
    };
    EXPECT_GT(driver.Play(30), 0);
    EXPECT_TRUE(checked);
    EXPECT_GT(limitedTurns, 0);
    EXPECT_TRUE(GameManager::GetOpenTable());
    EXPECT_TRUE(GameManager::GetPotLimit());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(driver.failures().empty()) << driver.failures().front();
}

// A stored heads-up match (id 7, big blind 400) for Continue to pick up.
void SaveTwoSeatMatch() {
    MatchSnapshot s;
    s.matchId = 7;
    s.defaultGame = false;
    s.numPlayers = 2;
    s.startingChips = 5000;
    s.bigBlind = 400;
    // The snapshot lists nine seats. Seats 0 and 1 are taken with 5000 chips each, and the others
    // have no name and no chips.
    for (int i = 0; i < 9; ++i)
        s.seats.push_back({i < 2, i < 2 ? "Seat" : "", 0, i < 2 ? 5000 : 0, i == 0 ? -1 : i});
    s.bots = {1, 2};
    s.Save();
}

// A match to continue: Continue shows above Play only while the stored
// snapshot can be read, and takes its settings to the table.
TEST_F(MenuTest, ContinueShowsForAStoredMatchAndTakesItToTheTable) {
    ASSERT_TRUE(OpenMenu());
    EXPECT_FALSE(Shown(*app, "Main/Continue")) << "nothing to continue";

    SaveTwoSeatMatch();
    // Differs from the 2 of the saved match, so the check after Continue can tell which of the two
    // settings is in force.
    eng::Prefs::SetInt("NumPlayers", 6);  // the set-up screen was used since
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(Shown(*app, "Main/Continue"));
    EXPECT_EQ(TextOf(*app, "Main/Continue/Label"), T("TID_CONTINUE"));
    // y grows downwards, so the smaller value is the higher button.
    EXPECT_LT(app->Find("Main/Continue")->WorldRect().y, app->Find("Main/Play")->WorldRect().y)
        << "above Play";
    ASSERT_TRUE(app->Tap("Main/Continue"));
    ASSERT_TRUE(shelltest::RunUntilScene(*app, "Gameplay"));
    EXPECT_FALSE(GameManager::isDefaultGame);
    EXPECT_EQ(GameManager::GetNumPlayers(), 2) << "the match's own settings are in force again";
    EXPECT_EQ(GameManager::GetBigBlind(), 400);
    ASSERT_TRUE(GameManager::resumeFrom.has_value());
    EXPECT_EQ(GameManager::resumeFrom->matchId, 7);

    // One that cannot be read is dropped with a line, and the menu is as without one.
    eng::Prefs::SetString(MatchSnapshot::kKey, "AceHighMatch 99");
    eng::LogCapture log;
    ASSERT_TRUE(OpenMenu());
    EXPECT_FALSE(Shown(*app, "Main/Continue"));
    EXPECT_EQ(log.count("Dropping the stored match"), 1u);
    EXPECT_FALSE(eng::Prefs::HasKey(MatchSnapshot::kKey));
}

// With a match saved, Play asks before throwing it away: its no continues
// the saved match, its yes (in the warning colour) starts a new one.
TEST_F(MenuTest, PlayAsksBeforeAStoredMatchIsThrownAway) {
    SaveTwoSeatMatch();
    // The round that continues comes first: it leaves the saved match stored, and the second round
    // needs it for the question to appear again.
    for (const bool startNew : {false, true}) {
        SCOPED_TRACE(startNew ? "new match" : "continue");
        ASSERT_TRUE(OpenMenu());
        ASSERT_TRUE(Press("Main/Play"));
        ASSERT_EQ(Current(), "Popup");
        EXPECT_EQ(TextOf(*app, "Popup/Frame/Question"), T("TID_SURE_NEWMATCH"));
        EXPECT_EQ(TextOf(*app, "Popup/Frame/Yes/Label"), T("TID_NEWMATCH"));
        EXPECT_EQ(TextOf(*app, "Popup/Frame/No/Label"), T("TID_CONTINUE"));
        const auto* yes = app->Find("Popup/Frame/Yes")->GetComponent<eng::Image>();
        ASSERT_TRUE(yes->sprite);
        EXPECT_EQ(yes->sprite->path, "UI/button_red") << "the choice that loses the match warns";
        ASSERT_TRUE(app->Tap(startNew ? "Popup/Frame/Yes" : "Popup/Frame/No"));
        ASSERT_TRUE(shelltest::RunUntilScene(*app, "Gameplay"));
        // No hands the snapshot over in resumeFrom and leaves isDefaultGame false, as the match
        // was saved. Yes leaves resumeFrom empty and starts a default match.
        EXPECT_EQ(GameManager::resumeFrom.has_value(), !startNew);
        EXPECT_EQ(GameManager::isDefaultGame, startNew);
        GameManager::resumeFrom.reset();
    }
    // Without a saved match Play goes straight to the table, and an ordinary
    // question has its usual buttons again.
    eng::Prefs::DeleteKey(MatchSnapshot::kKey);
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(app->Tap("Main/Play"));
    ASSERT_TRUE(shelltest::RunUntilScene(*app, "Gameplay"));
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(Back());
    EXPECT_EQ(TextOf(*app, "Popup/Frame/Yes/Label"), T("TID_YES"));
    EXPECT_EQ(app->Find("Popup/Frame/Yes")->GetComponent<eng::Image>()->sprite->path,
              "UI/button_green");
}

// A name typed with placeholders in it is shown as typed in the replay's
// captions: the caption is filled in one pass.
TEST_F(MenuTest, ReplayCaptionsShowANameWithPlaceholdersAsTyped) {
    HandRecord h;
    h.seatCount = 9;
    h.dealer = 1;
    h.bigBlind = 100;
    // Seat 0's name consists of the placeholders themselves. Filling the arguments in one after
    // the other would replace the {1} inside the name with the amount.
    h.seats = {{0, "{1}{0}", 1000, 1050, {12, 25}, 2, HandRecord::kNoClass},
               {1, "Bob {1}", 3000, 2950, {0, 14}, -1, HandRecord::kNoClass}};
    // An event holds the seat, the street, the chips put in and whether the seat folds. Bob posts
    // 50, seat 0 posts 100, and Bob folds before any board card.
    h.events = {{1, 0, 50, false}, {0, 0, 100, false}, {1, 0, 0, true}};
    // The 150 paid out is 50 + 100. The caption splits it into the 100 that was contested and the
    // 50 that nobody called, and seat 0 ends with 1000 - 100 + 150 = 1050.
    h.payouts = {150, 0};
    HandHistory::Append(h);
    ASSERT_TRUE(OpenMenu("History"));
    ASSERT_TRUE(Press("History/Body/0"));
    const std::string forward = "Replay/Body/Controls/Action/Forward";
    const std::string caption = "Replay/Body/Table/Caption";
    ASSERT_TRUE(app->Tap(forward));
    EXPECT_EQ(TextOf(*app, caption),
              LanguagePack::Format(T("TID_LINE_SMALLBLIND"), "Bob {1}", "50"));
    ASSERT_TRUE(app->Tap(forward));
    EXPECT_EQ(TextOf(*app, caption), LanguagePack::Format(T("TID_LINE_BIGBLIND"), "{1}{0}", "100"));
    ASSERT_TRUE(app->Tap(forward));
    // The big blind's 50 above the small blind was never called: given back.
    EXPECT_EQ(TextOf(*app, caption),
              LanguagePack::Format(T("TID_LINE_WINS"), "{1}{0}", "100") + " \u00b7 " +
                  LanguagePack::Format(T("TID_LINE_RETURNED"), "{1}{0}", "50"))
        << "Bob folds: the end";
}

// The history lists the hands newest first; a hand opens in the replay,
// which steps by action and by street and reveals the cards only at the end.
TEST_F(MenuTest, HistoryOpensAHandInTheReplayThatStepsAndReveals) {
    ASSERT_TRUE(OpenMenu("History"));
    EXPECT_TRUE(Shown(*app, "History/Body/Empty"));
    // The two hands differ only in Ann's chips, so her stack tells later which of them was opened:
    // 1000 is the older.
    for (int chips : {1000, 2000}) {
        HandRecord h;
        h.seatCount = 9;
        h.dealer = 1;
        h.bigBlind = 100;
        // Cards are numbered 13 to a suit from the two up to the ace: 12 and 25 are Ann's two
        // aces, 0 is a two and 14 = 13 + 1 a three.
        h.seats = {{0, "Ann", chips, chips + 100, {12, 25}, 2, HandRecord::kNoClass},
                   {1, "Bob", 3000, 2900, {0, 14}, -1, HandRecord::kNoClass}};
        // Bob's small blind, Ann's big blind, Bob calls, the flop, Ann bets, Bob folds.
        h.events = {{1, 0, 50, false}, {0, 0, 100, false}, {1, 0, 50, false},
                    {-1, 1, 0, false}, {0, 1, 100, false}, {1, 1, 0, true}};
        // A five, a six and a seven. With Bob's two and three, a four would complete a straight,
        // so Ann's aces are ahead but do not win every run-out.
        h.board = {3, 17, 31};
        // 100 from each before the flop and Ann's bet of 100 make 300. She put in 200 of it, hence
        // the +100 in the list.
        h.payouts = {300, 0};
        HandHistory::Append(h);
    }
    ASSERT_TRUE(OpenMenu("History"));
    EXPECT_FALSE(Shown(*app, "History/Body/Empty"));
    // Rows and hand numbers run in opposite directions: row 0 is the newest hand, number 2.
    EXPECT_EQ(TextOf(*app, "History/Body/0/Number"),
              LanguagePack::Format(T("TID_HISTORY_HAND"), "2"));
    EXPECT_EQ(TextOf(*app, "History/Body/1/Number"),
              LanguagePack::Format(T("TID_HISTORY_HAND"), "1"));
    EXPECT_EQ(TextOf(*app, "History/Body/0/Result"), "+100");
    EXPECT_EQ(TextOf(*app, "History/Body/0/Outcome"), T("TID_HISTORY_WON"));
    EXPECT_FALSE(Shown(*app, "History/Body/2"));
    EXPECT_FALSE(Shown(*app, "History/Pages")) << "one page needs no arrows";

    ASSERT_TRUE(Press("History/Body/1"));
    EXPECT_EQ(Current(), "Replay");
    EXPECT_EQ(TextOf(*app, "Replay/Body/Table/Seat0/Chips"), "1000")
        << "the older hand, at its start";
    const std::string forward = "Replay/Body/Controls/Action/Forward";
    // Two actions bring both blinds: Ann posts 100, leaving 1000 - 100 = 900 with 100 in front of
    // her.
    ASSERT_TRUE(app->Tap(forward));
    ASSERT_TRUE(app->Tap(forward));
    EXPECT_EQ(TextOf(*app, "Replay/Body/Table/Seat0/Chips"), "900");
    EXPECT_EQ(TextOf(*app, "Replay/Body/Table/Bet0/Amount"), "100");
    // A street step passes over Bob's call and stops at the flop, where Card0 to Card2 lie open
    // and Card3 does not.
    ASSERT_TRUE(app->Tap("Replay/Body/Controls/StreetStep/Forward"));
    EXPECT_EQ(TextOf(*app, "Replay/Body/Controls/Street"), T("TID_REPLAY_STREET_1"));
    EXPECT_TRUE(Shown(*app, "Replay/Body/Table/Middle/Card2"));
    EXPECT_FALSE(Shown(*app, "Replay/Body/Table/Middle/Card3"));
    ASSERT_TRUE(app->Tap(forward));  // Ann bets
    auto bobsCard = [&] {
        return app->Find("Replay/Body/Table/Seat1/Card0")->GetComponent<eng::Image>();
    };
    // Not yet at the end: the switch does nothing, Bob's cards stay face down.
    ASSERT_TRUE(app->Tap("Replay/Body/Controls/Reveal/Switch"));
    EXPECT_EQ(bobsCard()->sprite, SkinManager::GetBackSprite());
    ASSERT_TRUE(app->Tap(forward));  // Bob folds
    // 1000 less the blind and the bet of 100 each, plus the pot of 300, is 1100.
    EXPECT_EQ(TextOf(*app, "Replay/Body/Table/Seat0/Chips"), "1100") << "the pot paid";
    EXPECT_FALSE(bobsCard()->node().activeSelf()) << "a folded hand is off the table";
    // The tap made before the end was not remembered, so the switch has to be tapped again here.
    ASSERT_TRUE(app->Tap("Replay/Body/Controls/Reveal/Switch"));
    EXPECT_TRUE(bobsCard()->node().activeSelf()) << "revealed at the end";
    EXPECT_NE(bobsCard()->sprite, SkinManager::GetBackSprite());
    // The odds of each street, counted over the frames, exact.
    ASSERT_TRUE(app->Tap("Replay/Body/Controls/StreetStep/Back"));
    // The expected odds are counted here directly from both hands and the flop, then put in the
    // form the replay shows, so the whole text can be compared.
    const equity::Counts flop = equity::Count({{12, 25}, {0, 14}}, {3, 17, 31});
    char want[64];
    std::snprintf(want, sizeof want, "win %.1f%% \u00b7 split %.1f%%",
                  100.0 * static_cast<double>(flop.wins[0]) / static_cast<double>(flop.total),
                  100.0 * static_cast<double>(flop.splits[0]) / static_cast<double>(flop.total));
    // The text stays empty while its count is running, so the wait is for any text, and the
    // comparison after it judges the content.
    EXPECT_TRUE(
        app->RunUntil([&] { return !TextOf(*app, "Replay/Body/Table/Seat0/Odds").empty(); }, 10));
    EXPECT_EQ(TextOf(*app, "Replay/Body/Table/Seat0/Odds"), want);
    // Before the flop there are far more boards to count: 5 of the 48 cards left make 1,712,304,
    // against 990 for the last two after the flop. Hence the longer limit of the wait below.
    ASSERT_TRUE(app->Tap("Replay/Body/Controls/StreetStep/Back"));
    EXPECT_EQ(TextOf(*app, "Replay/Body/Controls/Street"), T("TID_REPLAY_STREET_0"));
    EXPECT_TRUE(app->RunUntil(
        [&] { return TextOf(*app, "Replay/Body/Controls/Status") == T("TID_REPLAY_ODDS"); }, 30))
        << "every street counted in the end";
    EXPECT_NE(TextOf(*app, "Replay/Body/Table/Seat1/Odds").find('%'), std::string::npos);
    ASSERT_TRUE(Back());
    EXPECT_EQ(Current(), "History");
}

}  // namespace
