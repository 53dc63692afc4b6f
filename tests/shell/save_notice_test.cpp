/*
 * Makes the settings store's writes fail on demand and watches what the player is told. The first
 * test sets a write error, changes a stored value and follows the notice box as it appears,
 * survives a scene switch, times out and comes back once writes succeed. The second asks for the
 * sentences directly, in eight languages, with no failure involved. Both run on a fixture that
 * builds the app on its own database file.
 */
#include "shell/save_notice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/fault_vfs.h"
#include "engine/prefs.h"
#include "lang/language_pack.h"
#include "scenes/registry.h"
#include "shell/splash.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;
using shelltest::Shown;
using shelltest::TextOf;

// The real menu and table scenes on a settings file whose writes can be made to fail.
struct SaveNoticeTest : ::testing::Test {
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("acehigh-notice-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::SqliteStoreOptions o;
        o.vfs = storetest::FaultVfs::kName;
        o.retryIntervalMs = 0;
        o.holdMs = 0;  // every frame writes: a failing write shows at once
        app->engine().SetStore(
            std::make_unique<eng::SqliteStore>((dir / "settings.db").string(), o));
        RegisterScenes(app->engine());
        Splash::LoadLanguage(0);
    }
    void TearDown() override {
        // The app goes before the folder, so the database is no longer in use when its file is
        // deleted.
        app.app.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    // Declared before app, so it is constructed first and destroyed last.
    storetest::FaultScope faults;
    shelltest::FreshApp app;
};

TEST_F(SaveNoticeTest, ToldOnceWhenSavingStopsAndOnceWhenItWorksAgainOverEveryScene) {
    app->engine().LoadScene("Menu");
    app->Frames(2);
    ASSERT_NE(app->Find("SaveNotice"), nullptr);
    EXPECT_FALSE(Shown(*app, "SaveNotice/Box"));

    storetest::FaultVfs::writeError = SQLITE_FULL;
    // The changed value gives the store something to write while the error is set.
    eng::Prefs::SetInt("TotalGold", 5);
    app->Frames(2);
    ASSERT_TRUE(Shown(*app, "SaveNotice/Box"));
    EXPECT_EQ(TextOf(*app, "SaveNotice/Box/Text"),
              "Progress cannot be saved right now: the device storage is full. Free some space and "
              "the game saves again.");

    // The notice survives the switch to the table and stays on top of it.
    app->engine().LoadScene("Gameplay");
    // RunUntilScene waits for a switch after its own call, so it returns false when LoadScene has
    // already switched. The second operand accepts that case.
    ASSERT_TRUE(shelltest::RunUntilScene(*app, "Gameplay") ||
                app->engine().currentScene() == "Gameplay");
    EXPECT_TRUE(Shown(*app, "SaveNotice/Box"));
    // A child of the persistent root is not torn down with the menu scene.
    EXPECT_EQ(app->Find("SaveNotice")->parent(), &app->engine().persistentRoot());

    // Gone after a while, and not told again while saving keeps failing.
    app->RunFor(SaveNotice::kShowSeconds + 1);
    EXPECT_FALSE(Shown(*app, "SaveNotice/Box"));
    eng::Prefs::SetInt("TotalGold", 6);
    app->RunFor(2);
    EXPECT_FALSE(Shown(*app, "SaveNotice/Box"));
    EXPECT_EQ(eng::Prefs::GetSaveTrouble(), eng::SaveTrouble::DiskFull);
    EXPECT_EQ(eng::Prefs::GetInt("TotalGold", 0), 6);

    storetest::FaultVfs::writeError = 0;
    // No value is set after the error is cleared: the 6 from above is still waiting to be written,
    // and its success ends the trouble.
    app->Frames(2);
    EXPECT_EQ(eng::Prefs::GetSaveTrouble(), eng::SaveTrouble::None);
    ASSERT_TRUE(Shown(*app, "SaveNotice/Box"));
    EXPECT_EQ(TextOf(*app, "SaveNotice/Box/Text"), "Saving works again: your progress is saved.");
    app->RunFor(SaveNotice::kShowSeconds + 1);
    EXPECT_FALSE(Shown(*app, "SaveNotice/Box"));
}

TEST_F(SaveNoticeTest, EveryReasonHasItsOwnSentenceInEveryLanguage) {
    const eng::SaveTrouble troubles[] = {eng::SaveTrouble::DiskFull, eng::SaveTrouble::ReadOnly,
                                         eng::SaveTrouble::InUse, eng::SaveTrouble::IoError,
                                         eng::SaveTrouble::None};
    for (int language = 0; language < 8; ++language) {
        SCOPED_TRACE(language);
        Splash::LoadLanguage(language);
        // Starts empty for each language, so sentences must differ within a language but may match
        // across languages.
        std::vector<std::string> seen;
        for (eng::SaveTrouble t : troubles) {
            const std::string m = SaveNotice::Message(t);
            // A text with no translation comes back as its id, so "TID_" in a message means an
            // entry is missing.
            EXPECT_EQ(m.find("TID_"), std::string::npos) << m;
            EXPECT_EQ(std::find(seen.begin(), seen.end(), m), seen.end()) << m;
            seen.push_back(m);
        }
    }
}

}  // namespace
