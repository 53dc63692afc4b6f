/*
 * Plays through the scene changes a player sees: logo, splash, menu, loading scene and table. Most
 * tests call Boot first, which puts a known set of tracks on the audio manager and then opens the
 * scene under test; the start-up tests load "Startup" directly. Switches are counted with the
 * engine's scene generation, which tells one load from two even when the same scene is current
 * before and after. Music is judged by the names of the clips played.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/prefs.h"
#include "engine/random.h"
#include "scenes/loading.h"
#include "scenes/menu.h"
#include "scenes/startup.h"
#include "shell/fade_manager.h"
#include "shell/logo.h"
#include "shell_fixture.h"

namespace {

using shelltest::RunUntilScene;
using shelltest::Shown;

// The real start-up, menu and loading scenes, a stand-in table, and a boot
// scene that only creates the audio manager.
class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine& e = app->engine();
        RegisterStartupScene(e);
        RegisterMenuScene(e);
        RegisterLoadingScene(e);
        e.RegisterScene("Gameplay", [](eng::Node& root) { root.CreateChild("Table"); });
        e.RegisterScene("Boot", [](eng::Node& root) { AddAudioManager(root); });
    }
    // Creates the audio manager with four named tracks, then opens a scene.
    void Boot(const std::string& scene) {
        // The order matters: UseFakeTracks does nothing while there is no audio manager, so the
        // "Boot" scene has to create it first. The manager then outlives the second load and takes
        // its tracks along.
        app->engine().LoadScene("Boot");
        app->Frames(1);
        shelltest::UseFakeTracks();
        app->engine().LoadScene(scene);
        app->Frames(1);
    }
    std::string LastMusic() {
        std::string last;
        for (const std::string& c : app->audio().played()) {
            // Keeps only the fake track names, "m0" to "m3", and passes over other sounds. The
            // result is empty when no track has played.
            if (c.size() == 2 && c[0] == 'm') last = c;
        }
        return last;
    }
    shelltest::FreshApp app;
};

TEST_F(SceneFlowTest, FadesRunOnRealTimeWhateverTheTimeScale) {
    for (float scale : {1.f, 0.f, 0.25f}) {
        SCOPED_TRACE(scale);
        Boot("Menu");
        eng::Time::SetTimeScale(scale);
        ASSERT_TRUE(FadeManager::IsFading());
        // The two steps bracket the end of the fade: still running after 0.3 s, over after 0.35 s.
        // On game time a scale of 0 would never end it and 0.25 would stretch it to four times the
        // length.
        app->RunFor(0.3);
        EXPECT_TRUE(FadeManager::IsFading());
        EXPECT_TRUE(Shown(*app, "Fade/Overlay"));
        app->RunFor(0.05);
        EXPECT_FALSE(FadeManager::IsFading());
        EXPECT_FALSE(Shown(*app, "Fade/Overlay"));

        const int generation = app->engine().sceneGeneration();
        FadeManager::LoadScene("Gameplay");
        app->RunFor(0.3);
        // The old scene stays until the overlay is nearly opaque, so the switch itself is hidden.
        EXPECT_EQ(app->engine().currentScene(), "Menu");
        EXPECT_GT(FadeManager::instance->cg->alpha, 0.85f);
        app->RunFor(0.05);
        EXPECT_EQ(app->engine().currentScene(), "Gameplay");
        EXPECT_EQ(app->engine().sceneGeneration(), generation + 1);
    }
}

TEST_F(SceneFlowTest, RequestsDuringAFadeAreDroppedAndTwoTapsOnPlayLoadOnce) {
    Boot("Menu");
    const int start = app->engine().sceneGeneration();
    // The fade into the menu is still running at 0.1 s. The request below is dropped, not queued:
    // a full second later the menu is still the current scene.
    app->RunFor(0.1);
    Loading::LoadGameplay();
    app->RunFor(1);
    EXPECT_EQ(app->engine().currentScene(), "Menu");
    EXPECT_EQ(app->engine().sceneGeneration(), start);

    ASSERT_TRUE(app->Tap("Main/Play"));
    ASSERT_TRUE(FadeManager::IsFading());
    // Both this call and the second tap land inside the fade that the first tap started.
    Loading::LoadGameplay();
    app->Tap("Main/Play");
    ASSERT_TRUE(RunUntilScene(*app, "Gameplay"));
    app->RunFor(1);
    EXPECT_EQ(app->engine().currentScene(), "Gameplay");
    EXPECT_EQ(app->engine().sceneGeneration(), start + 2) << "one loading scene, then the table";
}

TEST_F(SceneFlowTest, LoadingStartsTheMenuMusicOrATableTrackAndRunsGameTime) {
    // A fixed seed makes the track choice repeatable. Of the 12 rounds the 6 odd ones go to the
    // table, and the last check needs at least two different tracks among them.
    eng::Random::Seed(3);
    std::set<std::string> tableTracks;
    for (int round = 0; round < 12; ++round) {
        const bool toMenu = round % 2 == 0;
        Boot("Gameplay");
        eng::Time::SetTimeScale(0);  // left stopped by the pause menu
        toMenu ? Loading::LoadMenu() : Loading::LoadGameplay();
        ASSERT_TRUE(RunUntilScene(*app, toMenu ? "Menu" : "Gameplay"));
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
        if (toMenu) {
            EXPECT_EQ(LastMusic(), "m0");
        } else {
            // The round before went to the menu and ended on "m0", so another name shows that a
            // table track was started.
            EXPECT_NE(LastMusic(), "m0");
            tableTracks.insert(LastMusic());
        }
    }
    EXPECT_GT(tableTracks.size(), 1u);
}

TEST_F(SceneFlowTest, LogoFadesAndHandsOverOnceItsTimeIsUp) {
    app->engine().LoadScene("Startup");
    auto* logo = app->Find("Logo")->GetComponent<Logo>();
    auto* picture = app->Find("Logo/Picture")->GetComponent<eng::Image>();
    ASSERT_FALSE(Shown(*app, "Splash"));
    struct Sample {
        double at;
        float opacity;
    };
    // The curve mirrors itself around 2 s of a 4 s logo: half opacity on the way in at 0.7 s and
    // again on the way out at 4 - 0.7 = 3.3 s.
    const std::vector<Sample> samples = {{0.1, 0}, {0.7, 0.5f}, {2.0, 1}, {3.3, 0.5f}, {3.9, 0}};
    std::size_t next = 0;
    float before = 0;
    while (Shown(*app, "Logo")) {
        ASSERT_FALSE(Shown(*app, "Splash")) << "at " << logo->timer();
        // Holds the timer from before the step, so after the loop it is the last value at which
        // the logo was still showing. Together with the final timer it pins the handover to the
        // first frame past 4 s.
        before = logo->timer();
        app->Frames(1);
        if (next < samples.size() && logo->timer() >= samples[next].at) {
            // Opacity comes from the timer before this frame's step.
            EXPECT_NEAR(picture->color.a, samples[next].opacity, 0.02f)
                << "at " << samples[next].at;
            ++next;
        }
        // Ends the test if the logo never goes away, which would otherwise loop forever.
        ASSERT_LT(logo->timer(), 5);
    }
    EXPECT_EQ(next, samples.size());
    EXPECT_LE(before, 4);
    EXPECT_GT(logo->timer(), 4);
    EXPECT_TRUE(Shown(*app, "Splash"));
}

// The first start shows the whole logo whatever is tapped; later starts end it at a tap.
TEST_F(SceneFlowTest, ATapSkipsTheLogoOnEveryStartButTheFirst) {
    for (const bool startedBefore : {false, true}) {
        // A stored "Language" is what marks a later start; deleting all keys makes the start a
        // first one.
        if (startedBefore)
            eng::Prefs::SetInt("Language", 0);
        else
            eng::Prefs::DeleteAll();
        app->engine().LoadScene("Startup");
        app->Frames(2);
        auto* logo = app->Find("Logo")->GetComponent<Logo>();
        // The tap comes long before the logo's 4 s are up, so if the logo is gone two frames
        // later, the tap ended it.
        app->RunFor(0.5);
        app->TapAt({640, 360});
        app->Frames(2);
        EXPECT_EQ(Shown(*app, "Logo"), !startedBefore) << "started before: " << startedBefore;
        EXPECT_EQ(Shown(*app, "Splash"), startedBefore) << "started before: " << startedBefore;
        if (!startedBefore) {
            // The ignored tap has not moved the timer ahead either.
            EXPECT_LT(logo->timer(), 1);
        }
    }
}

TEST_F(SceneFlowTest, StartupGoesToTheMenuWithTheMenuMusicAndKeepsTheAudioManager) {
    app->engine().LoadScene("Startup");
    // The logo alone takes 4 s, longer than the helper's default limit of 3 s.
    ASSERT_TRUE(RunUntilScene(*app, "Menu", 8));
    ASSERT_NE(AudioManager::instance, nullptr);
    EXPECT_EQ(AudioManager::instance->current(), 0);
    EXPECT_TRUE(AudioManager::instance->musicSource->isPlaying());
    EXPECT_TRUE(eng::Prefs::HasKey("Language"));
    app->RunFor(0.5);
    EXPECT_TRUE(Shown(*app, "Main/Play"));
}

}  // namespace
