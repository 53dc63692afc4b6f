/*
 * Tests the path from the splash to the menu: choosing a language, loading its texts, starting the
 * menu music and moving on. A small language pack written to a temporary folder names the language
 * number in each text, so a label shows which language was loaded. ShowSplash opens the splash on
 * its own, and PackLoaded tells the tests when the texts have arrived. The last test leaves the
 * splash out and checks how labels pick up their translation.
 */
#include "shell/splash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs.h"
#include "lang/pack_bytes.h"
#include "lang/set_label_text.h"
#include "os/device.h"
#include "scenes/ui_kit.h"
#include "shell_fixture.h"

namespace {

constexpr int kLanguages = 8;

// An asset folder holding only a language pack with "TID_PLAY" = "Play <n>"
// and "TID_LOADING" = "Loading <n>" in each language n.
std::string PackDir() {
    // A static local, so the pack is written on the first call and reused by later ones in the
    // same process.
    static const std::string dir = [] {
        const std::filesystem::path d =
            std::filesystem::path(testing::TempDir()) / ("shell_pack_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        PackBytes p;
        // The header gives the number of ids, the ids and the number of languages. Each language
        // then lists its texts in the same order as the ids.
        p.Int(2).Id("TID_PLAY").Id("TID_LOADING").Int(kLanguages);
        for (int i = 0; i < kLanguages; ++i) {
            const std::string play = "Play " + std::to_string(i);
            const std::string loading = "Loading " + std::to_string(i);
            // Copying char by char into UTF-16 is enough because these texts are plain ASCII.
            const std::u16string p16(play.begin(), play.end());
            const std::u16string l16(loading.begin(), loading.end());
            p.Language({p16, l16});
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anyone gets the path.
        std::ofstream(d / "gameTexts.bytes", std::ios::binary)
            .write(reinterpret_cast<const char*>(p.bytes.data()),
                   static_cast<std::streamsize>(p.bytes.size()));
        return d.string();
    }();
    return dir;
}

eng::HeadlessApp::Options WithPack() {
    eng::HeadlessApp::Options o;
    o.assetDir = PackDir();
    return o;
}

// The splash panel alone, shown at once, and a stand-in menu.
void RegisterSplashScenes(eng::Engine& e) {
    e.RegisterScene("Splash", [](eng::Node& root) {
        AddAudioManager(root);
        eng::Node* panel = root.CreateChild("Splash");
        panel->AddComponent<Splash>()->loadingLabel = ui::PlainLabel(*panel, "Loading", "");
    });
    e.RegisterScene("Menu", [](eng::Node& root) { root.CreateChild("MenuScreen"); });
}

void ShowSplash(eng::HeadlessApp& app) {
    RegisterSplashScenes(app.engine());
    app.engine().LoadScene("Splash");
    // Has to follow LoadScene, which creates the audio manager, and comes before any frame runs,
    // so track 0 exists when the splash starts the music.
    shelltest::UseFakeTracks();
    app.Find("Splash")->SetActive(true);
}

bool PackLoaded() {
    // A lookup that finds nothing returns the id, not the second argument. Any other result means
    // a pack is in place.
    return LanguagePack::GetTranslatedString("TID_PLAY", "default") != "TID_PLAY";
}

TEST(SplashTest, FirstStartChoosesTheLanguageFromTheDeviceAndAStoredOneWins) {
    struct Case {
        const char* language;
        const char* country;
        int stored;  // -1: nothing stored yet
        int expected;
    };
    // Portuguese is the one language here that depends on the country: "BR" gives 6, "PT" or no
    // country gives 5. "en" with "BR" stays 0, and "ja", which the pack lacks, falls back to 0.
    // Stored values count from 0 to 7, so a stored 0 beats a Brazilian device, while 8 is the
    // first number to be chosen again.
    const Case cases[] = {
        {"pt", "BR", -1, 6},
        {"pt", "PT", -1, 5},
        {"pt", "", -1, 5},
        {"es", "MX", -1, 1},
        {"de", "AT", -1, 2},
        {"fr", "CA", -1, 3},
        {"it", "IT", -1, 4},
        {"tr", "TR", -1, 7},
        {"en", "BR", -1, 0},
        {"ja", "JP", -1, 0},
        {"de", "DE", 3, 3},
        {"pt", "BR", 0, 0},
        // A stored value that names no language is chosen again.
        {"tr", "TR", 99, 7},
        {"pt", "BR", 8, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.language << "_" << c.country << " stored " << c.stored);
        eng::Device::SetLocale(c.language, c.country);
        // Each case needs a new app: the 6 stored by the first case would otherwise win over the 5
        // expected from the second. It also resets the language pack, so PackLoaded starts out
        // false.
        shelltest::FreshApp app(WithPack());
        if (c.stored >= 0) eng::Prefs::SetInt("Language", c.stored);
        ShowSplash(*app);
        ASSERT_TRUE(app->RunUntil(PackLoaded, 1));
        EXPECT_EQ(eng::Prefs::GetInt("Language", -1), c.expected);
        EXPECT_EQ(LanguagePack::currentLanguageID(), c.expected);
        EXPECT_EQ(LanguagePack::GetTranslatedString("TID_PLAY", "default"),
                  "Play " + std::to_string(c.expected));
        EXPECT_EQ(shelltest::TextOf(*app, "Splash/Loading"),
                  "Loading " + std::to_string(c.expected));
        EXPECT_EQ(AudioManager::instance->current(), 0);
        EXPECT_TRUE(AudioManager::instance->musicSource->isPlaying());
    }
    // The locale belongs to the device, not to the app, and would carry over into later tests.
    eng::Device::SetLocale("en", "");
}

// Remembers every write in order, as the file would see them commit.
class RecordingStore : public eng::MemoryStore {
public:
    void SetInt(const std::string& key, int value) override {
        writes.push_back(key + "=" + std::to_string(value));
        // Passing the value on keeps the store working, so the splash can read back what it wrote.
        MemoryStore::SetInt(key, value);
    }
    std::vector<std::string> writes;
};

TEST(SplashTest, FirstStartStoresTheChosenLanguageInOneWrite) {
    eng::Device::SetLocale("pt", "BR");
    shelltest::FreshApp app(WithPack());
    auto store = std::make_unique<RecordingStore>();
    // The engine takes ownership of the store below; this plain pointer stays usable for as long
    // as the app keeps that store.
    RecordingStore* recorded = store.get();
    app->engine().SetStore(std::move(store));
    ShowSplash(*app);
    ASSERT_TRUE(app->RunUntil(PackLoaded, 1));
    // No interim value a kill could leave behind.
    EXPECT_EQ(recorded->writes, std::vector<std::string>{"Language=6"});
    eng::Device::SetLocale("en", "");
}

TEST(SplashTest, MenuFollowsOneSecondOfRealTimeAfterThePackWhateverTheTimeScale) {
    for (float scale : {1.f, 0.f, 3.f}) {
        SCOPED_TRACE(scale);
        shelltest::FreshApp app(WithPack());
        eng::Time::SetTimeScale(scale);
        ShowSplash(*app);
        ASSERT_TRUE(app->RunUntil(PackLoaded, 1));
        const double loadedAt = eng::Time::realtimeSinceStartup();
        ASSERT_TRUE(app->RunUntil([&] { return app->engine().currentScene() == "Menu"; }, 3));
        // Both times are read between frames, so each can be late by part of a frame; the
        // tolerance of 2.5 frames covers that. On game time a scale of 3 would bring the menu
        // after a third of a second and a scale of 0 never.
        EXPECT_NEAR(eng::Time::realtimeSinceStartup() - loadedAt, 1.0, 2.5 * app->frameTime());
    }
}

TEST(SplashTest, WithoutAPackTheMenuStillFollowsAndLabelsShowTheirIds) {
    eng::HeadlessApp::Options o;
    // PackDir writes to a subfolder of this directory, so no pack lies at this level even when
    // other tests have run before.
    o.assetDir = testing::TempDir();
    shelltest::FreshApp app(o);
    ShowSplash(*app);
    ASSERT_TRUE(app->RunUntil([&] { return app->engine().currentScene() == "Menu"; }, 3));
    EXPECT_EQ(LanguagePack::GetTranslatedString("TID_PLAY", "default"), "TID_PLAY");
    EXPECT_TRUE(app.log.contains("No language pack"));
}

TEST(SetLabelTextTest, TranslatesWhenShownKeepsItsTextWhileShownAndFallsBackToTheId) {
    shelltest::FreshApp app(WithPack());
    app->engine().RegisterScene("Labels", [](eng::Node& root) {
        ui::Label(root, "Play", "TID_PLAY");
        ui::Label(root, "Missing", "TID_NOT_IN_PACK");
    });
    // Labels translate as they are shown, so the language has to be loaded before the scene.
    Splash::LoadLanguage(2);
    app->engine().LoadScene("Labels");
    EXPECT_EQ(shelltest::TextOf(*app, "Play"), "Play 2");
    EXPECT_EQ(shelltest::TextOf(*app, "Missing"), "TID_NOT_IN_PACK");

    // Moves from language 2 to 3. The label on screen keeps its old text until it is hidden and
    // shown again.
    LanguagePack::nextLanguage();
    app->Frames(2);
    EXPECT_EQ(shelltest::TextOf(*app, "Play"), "Play 2") << "no refresh while shown";
    app->Find("Play")->SetActive(false);
    app->Find("Play")->SetActive(true);
    EXPECT_EQ(shelltest::TextOf(*app, "Play"), "Play 3");

    // A label added while the scene runs translates at once.
    eng::Node* late = app->engine().sceneRoot().CreateChild("Late");
    SetLabelText::Add(*late, "TID_LOADING");
    EXPECT_EQ(shelltest::TextOf(*app, "Late"), "Loading 3");
}

}  // namespace
