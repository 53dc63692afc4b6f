/*
 * Checks progression features by running the real game with a script and then looking at what it
 * leaves behind: screenshots, logs and the settings database. Two tests run in a window under a
 * private X server and measure the share of pixels of a given colour inside known rectangles. The
 * third runs headless and needs only the stored values. In each case the data folder is prepared
 * first, and results are read after the process has ended.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "os/headless/headless.h"
#include "os/log.h"
#include "os/store.h"
#include "png.h"
#include "progress/achievement_manager.h"
#include "scenes/registry.h"
#include "table/game_manager.h"

namespace {

using namespace wintest;

// Where the popup banner sits on a 1280x720 canvas, read from the real
// manager built headless.
eng::Rect PopupRect() {
    eng::LogCapture quiet;
    eng::HeadlessApp app;
    RegisterScenes(app.engine());
    app.engine().LoadScene("Menu");
    app.Frames(1);
    AchievementManager* m = AchievementManager::instance;
    // The rect is returned by value, so it stays usable after the app is gone. Without a manager
    // the result is an empty rect, which the caller's width check rejects.
    return m != nullptr && m->cg != nullptr ? m->cg->node().WorldRect() : eng::Rect{};
}

// Samples every third pixel, leaving out a 4-pixel margin on each side. A 480x120 rect gives 158 x
// 38 = 6004 samples; one no more than 8 wide or high gives none and returns 0. The rect must lie
// inside the picture, as at() does not check bounds.
template <class Test>
double Share(const Picture& pic, const eng::Rect& r, Test test) {
    int hits = 0, total = 0;
    for (float y = r.y + 4; y < r.y + r.h - 4; y += 3) {
        for (float x = r.x + 4; x < r.x + r.w - 4; x += 3) {
            ++total;
            if (test(pic.at(static_cast<int>(x), static_cast<int>(y)))) ++hits;
        }
    }
    return total > 0 ? static_cast<double>(hits) / total : 0;
}

// The limit on blue keeps white out: 230, 180, 60 passes, 255, 255, 255 does not.
bool Gold(std::uint32_t c) {
    return Red(c) > 200 && Green(c) > 150 && Blue(c) < 140;
}
// The upper limit shuts out bright blues: 20, 30, 70 passes, 40, 90, 200 does not.
bool Navy(std::uint32_t c) {
    return Blue(c) > Red(c) + 10 && Blue(c) < 140;
}
bool Cloth(std::uint32_t c) {
    return Green(c) > Red(c) + 40 && Green(c) > Blue(c);
}

// A table whose first deal sets a stack record: the achievement's banner
// shows at the top of the running table for three seconds, then the hint bar
// it stood over is back.
TEST(WindowProgressTest, AchievementPopupShowsOverTheTableThenGoes) {
    const eng::Rect popup = PopupRect();
    ASSERT_GT(popup.w, 300);

    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    {
        // The store is closed at the end of this block, before the game opens the same database.
        eng::SqliteStore store((data / "settings.db").string());
        store.SetInt("TutorialCompleted", 1);
        store.SetInt("StartingChips",
                     25000);  // a 25,000-chip stack: "20 thousand" completes at once
        store.SetInt("BigBlind", 500);
    }
    const fs::path shown = dir.path / "shown.png";
    const fs::path gone = dir.path / "gone.png";
    {
        std::ofstream script(dir.path / "shots.txt");
        // Times count from the moment the popup shows, however slow the start.
        script << "0 wait-node AchievementManager/Popup\n";
        // Half a second in, the banner is up; at 4.5 its three seconds have been over for a while.
        script << "0.5 screenshot " << shown.string() << "\n";
        script << "4.5 screenshot " << gone.string() << "\n";
        script << "5.0 quit\n";
    }
    Xvfb x(dir.path);
    ASSERT_TRUE(x.error().empty()) << x.error();
    const fs::path log = dir.path / "acehigh.log";
    // The popup rect is used directly as pixel coordinates, so the screenshots must have the
    // 1280x720 size of the headless canvas.
    const pid_t pid =
        Spawn({ACEHIGH_EXE, "--data-dir", data.string(), "--seed", "3", "--scene", "Gameplay",
               "--custom-game", "--script", (dir.path / "shots.txt").string()},
              XvfbGameEnv(x), log.string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(WaitFor(pid, 60), 0) << ReadFile(log);
    // This is the log in the data folder, not the file of the same name one level up that receives
    // the process output.
    EXPECT_NE(ReadFile(data / "acehigh.log").find("Achievement 20 complete"), std::string::npos);
    {
        eng::SqliteStore store((data / "settings.db").string());
        EXPECT_EQ(store.GetInt("Achievement20", 0), 1);
        EXPECT_GT(store.GetInt("TotalGold", 0), 0);
    }

    const Picture a = ReadPng(shown.string());
    const Picture b = ReadPng(gone.string());
    ASSERT_TRUE(a.ok() && b.ok()) << ReadFile(log);
    const eng::Rect table{400, 300, 480, 120};
    EXPECT_GT(Share(a, table, Cloth), 0.5) << "the table runs beneath the popup";
    EXPECT_GT(Share(a, popup, Navy), 0.4) << "the banner covers its place";
    EXPECT_GT(Share(a, popup, Gold), 0.03) << "title, reward and border in gold";
    // The hint bar it stood over is navy too: its gold title and reward go.
    EXPECT_LT(Share(b, popup, Gold), Share(a, popup, Gold) / 3) << "gone after its three seconds";
}

// The three progression screens open from the menu and draw their frames.
TEST(WindowProgressTest, MenuOpensShopProfileAndAchievements) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    // Each name serves as the tile to tap, the screen node to wait for and the screenshot's file
    // name.
    const std::vector<std::string> buttons = {"Shop", "Profile", "Achievements"};
    std::vector<fs::path> shots;
    {
        std::ofstream script(dir.path / "screens.txt");
        // With t = 1 the Shop tile is tapped at 1.5, photographed at 2.3 and left at 2.5; the next
        // round starts at 3 and quit comes at 7. Each wait-node holds the script until its screen
        // is there, so a slow start only shifts these times.
        double t = 1;
        for (const std::string& b : buttons) {
            shots.push_back(dir.path / (b + ".png"));
            script << t << " wait-node Main\n"
                   << t + 0.5 << " tap-node Main/Tiles/" << b << "\n"
                   << t + 0.5 << " wait-node " << b << "\n"
                   << t + 1.3 << " screenshot " << shots.back().string() << "\n"
                   << t + 1.5 << " key back\n";
            t += 2;
        }
        script << t << " quit\n";
    }
    Xvfb x(dir.path);
    ASSERT_TRUE(x.error().empty()) << x.error();
    const fs::path log = dir.path / "acehigh.log";
    const pid_t pid = Spawn({ACEHIGH_EXE, "--data-dir", data.string(), "--scene", "Menu",
                             "--script", (dir.path / "screens.txt").string()},
                            XvfbGameEnv(x), log.string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(WaitFor(pid, 60), 0) << ReadFile(log);
    const eng::Rect frame{100, 150, 1080, 500};
    const eng::Rect title{520, 40, 240, 60};
    for (const fs::path& shot : shots) {
        const Picture pic = ReadPng(shot.string());
        ASSERT_TRUE(pic.ok()) << shot << ":\n" << ReadFile(log);
        EXPECT_GT(Share(pic, frame, Navy), 0.4) << shot;
        EXPECT_GT(Share(pic, title, Gold), 0.05) << shot << ": no title";
    }
}

}  // namespace

namespace {

// --headless --fast plays a quarter of an hour of script time as fast as the
// CPU allows: the match runs, the store keeps the career.
TEST(WindowProgressTest, FastHeadlessRunPlaysScriptTimeAndKeepsTheCareer) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    {
        std::ofstream script(dir.path / "quarter.txt");
        script << "2 tap-node Tutorial/0/Frame/SKIP\n900 quit\n";
    }
    const fs::path log = dir.path / "out.log";
    const pid_t pid = Spawn(
        {ACEHIGH_EXE, "--headless", "--fast", "--data-dir", data.string(), "--seed", "2", "--scene",
         "Gameplay", "--autoplay", "--script", (dir.path / "quarter.txt").string()},
        {}, log.string());
    ASSERT_GT(pid, 0);
    // The script lasts 900 seconds but the process gets 120, so a run at normal speed would time
    // out and fail.
    ASSERT_EQ(WaitFor(pid, 120), 0) << ReadFile(log);
    eng::SqliteStore store((data / "settings.db").string());
    EXPECT_EQ(store.GetInt("TutorialCompleted", 0), 1);
    // 850 leaves 50 of the 900 script seconds for the time before the match clock runs.
    EXPECT_GT(store.GetFloat("StatTimeTotal", 0), 850.f) << "the match clock ran on script time";
    // Hands played and folds are added, so six in total are enough, however they are divided.
    EXPECT_GT(store.GetInt("StatHandsPlayed", 0) + store.GetInt("StatNumFolds", 0), 5);
    EXPECT_GT(store.GetInt("TotalLevel", 0), 0) << "won hands gave experience";

    const pid_t windowed =
        Spawn({ACEHIGH_EXE, "--fast", "--data-dir", data.string()}, {}, log.string());
    // Exactly 2 is expected: a normal exit would give 0, and a game that kept running would be
    // killed after 30 seconds and give -1.
    EXPECT_EQ(WaitFor(windowed, 30), 2) << "--fast belongs to --headless";
}

}  // namespace
