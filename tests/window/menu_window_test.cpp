/*
 * Runs the real game once per menu panel and language, all on one private X server, and judges the
 * screenshots. The first loop prepares settings and a script and starts the processes without
 * waiting, so the sixteen runs overlap. The second waits for each one and checks its log and
 * picture. Only then are pictures compared, across languages and against the main screen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "game_process.h"
#include "os/store.h"
#include "png.h"

namespace {

using namespace wintest;

// The menu screens opened with --panel, one screenshot per language each
// (the progression screens join as they get their contents).
const char* const kPanels[] = {"Main",         "Advanced",   "Shop",     "Profile",
                               "Achievements", "Statistics", "Settings", "Help"};
// English and German, the longest texts.
const int kLanguages[] = {0, 2};

// A real picture: many colours, none of which covers most of the screen.
void ExpectRealPicture(const Picture& pic, const std::string& what) {
    std::unordered_map<std::uint32_t, int> counts;
    int samples = 0;
    // Every fourth pixel in both directions is enough: 1280x720 gives 320 x 180 = 57600 samples,
    // so no colour may reach 28800 of them.
    for (int y = 0; y < pic.height; y += 4) {
        for (int x = 0; x < pic.width; x += 4) {
            ++counts[pic.at(x, y)];
            ++samples;
        }
    }
    int most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    EXPECT_GT(counts.size(), 500u) << what << " has few colours";
    EXPECT_LT(most, samples / 2) << what << " is mostly one colour";
}

// Share of sampled pixels that differ between two screenshots of one size.
double Difference(const Picture& a, const Picture& b) {
    int differ = 0, samples = 0;
    // The loop follows the size of the first picture and at() does not check bounds, so the second
    // must be at least as large.
    for (int y = 0; y < a.height; y += 4) {
        for (int x = 0; x < a.width; x += 4) {
            ++samples;
            differ += a.at(x, y) != b.at(x, y);
        }
    }
    return samples > 0 ? static_cast<double>(differ) / samples : 0;
}

TEST(WindowMenuTest, EveryMenuScreenOpensWithPanelInTwoLanguages) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    Xvfb x(dir.path);
    ASSERT_TRUE(x.error().empty()) << x.error();

    struct Run {
        std::string panel;
        int language;
        fs::path png, log;
        pid_t pid;
    };
    std::vector<Run> runs;
    for (int language : kLanguages) {
        const fs::path data = dir.path / ("data-" + std::to_string(language));
        fs::create_directories(data);
        {
            // The inner scope closes the database before any game process opens it. The eight runs
            // of one language share this folder.
            eng::SqliteStore store((data / "settings.db").string());
            store.SetInt("Language", language);
        }
        for (const char* panel : kPanels) {
            const std::string name = std::string(panel) + "-" + std::to_string(language);
            Run r{panel, language, dir.path / (name + ".png"), dir.path / (name + ".log"), -1};
            // The picture is taken once the screen shows and its fade-in is over, however slow the
            // start.
            const fs::path script = dir.path / (name + ".txt");
            // The temporary stream is closed at the end of this statement, so the script is
            // complete on disk before the game starts.
            std::ofstream(script) << "0 wait-node " << panel << "\n0.8 screenshot "
                                  << r.png.string() << "\n0.9 quit\n";
            r.pid = Spawn({ACEHIGH_EXE, "--data-dir", data.string(), "--scene", "Menu", "--panel",
                           panel, "--size", "1280x720", "--script", script.string()},
                          XvfbGameEnv(x), r.log.string());
            ASSERT_GT(r.pid, 0);
            runs.push_back(r);
        }
    }
    std::map<std::pair<std::string, int>, Picture> shots;
    for (const Run& r : runs) {
        const std::string what = r.panel + " in language " + std::to_string(r.language);
        // The 90 seconds count from this call, while the later processes keep running. A timeout
        // gives -1 and fails like any other non-zero exit code.
        ASSERT_EQ(WaitFor(r.pid, 90), 0) << what << ":\n" << ReadFile(r.log);
        const Picture pic = ReadPng(r.png.string());
        ASSERT_TRUE(pic.ok()) << what << " wrote no screenshot:\n" << ReadFile(r.log);
        EXPECT_EQ(pic.width, 1280) << what;
        EXPECT_EQ(pic.height, 720) << what;
        EXPECT_EQ(ReadFile(r.log).find("has no screen"), std::string::npos) << what;
        ExpectRealPicture(pic, what);
        shots[{r.panel, r.language}] = pic;
    }
    for (const char* panel : kPanels) {
        const Picture& english = shots[{panel, 0}];
        const Picture& german = shots[{panel, 2}];
        // Looking up a missing key in the map creates an empty picture, which is not ok() and has
        // no pixels to compare.
        if (!english.ok() || !german.ok()) continue;
        // Of 57600 samples, more than 115 must differ, which a few changed words can reach.
        EXPECT_GT(Difference(english, german), 0.002) << panel << ": the language does not show";
        // The main screen compared with itself would differ by 0.
        if (std::string(panel) != "Main") {
            EXPECT_GT(Difference(english, shots[{"Main", 0}]), 0.2)
                << panel << " looks like the main screen";
        }
    }
}

}  // namespace
