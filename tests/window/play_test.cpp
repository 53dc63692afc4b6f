#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "game_process.h"
#include "png.h"

namespace {

namespace fs = std::filesystem;

// The touches of a player going through the tutorial's first hand. Every half
// second the script taps the button of each page in turn; a tap on a page
// that is not up is skipped, so each page is answered soon after it shows,
// whatever the window's frame rate. HELP on the call page opens the rules;
// their back button leads to the bare controls, which are photographed and
// then pressed; the won hand ends on page 8, photographed and left up.
std::string FirstHandScript(const fs::path& dir) {
    std::ostringstream s;
    auto ticks = [&](double from, double to, int firstPage, int lastPage,
                     const char* callPageButton) {
        for (double t = from; t < to; t += 0.5) {
            for (int page = firstPage; page <= lastPage; ++page) {
                const char* button = page == 4 ? callPageButton : "OK";
                s << t << " tap-node Tutorial/" << page << "/Frame/" << button << "\n";
            }
            if (lastPage >= 4) s << t << " tap-node Help/Back\n";
        }
    };
    s << "1.2 screenshot " << (dir / "intro.png").string() << "\n";
    // The call page comes at about 20 s and page 8 at about 77 s; the
    // screenshots leave a margin for a slow window.
    ticks(1.5, 27, 0, 4, "HELP");
    s << "28 screenshot " << (dir / "controls.png").string() << "\n";
    s << "28.5 tap-node HUD/Controls/Call\n";
    // A call page still up here (a very slow window) is answered with OK.
    ticks(29, 92, 4, 7, "OK");
    s << "93 screenshot " << (dir / "won.png").string() << "\n";
    s << "93.5 quit\n";
    return s.str();
}

struct Spot {
    const char* what;
    int x, y;
    char colour;  // 'r', 'g' or 'b': the channel that must lead clearly
};

void ExpectSpots(const Picture& pic, const std::string& name, std::initializer_list<Spot> spots) {
    for (const Spot& s : spots) {
        const std::uint32_t p = pic.at(s.x, s.y);
        const int r = Red(p), g = Green(p), b = Blue(p);
        const int lead = s.colour == 'r'   ? r - std::max(g, b)
                         : s.colour == 'g' ? g - std::max(r, b)
                                           : b - std::max(r, g);
        EXPECT_GT(lead, 30) << name << ": " << s.what << " pixel " << std::hex << p;
    }
}

TEST(WindowPlayTest, FirstTutorialHandByTouchesUnderXvfb) {
    wintest::TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    wintest::Xvfb x(dir.path);
    ASSERT_TRUE(x.error().empty()) << x.error();
    std::ofstream(dir.path / "script.txt") << FirstHandScript(dir.path);
    const fs::path log = dir.path / "run.log";
    const pid_t pid = wintest::Spawn(
        {ACEHIGH_EXE, "--data-dir", (dir.path / "data").string(), "--scene", "Gameplay", "--seed",
         "7", "--size", "1280x720", "--script", (dir.path / "script.txt").string()},
        wintest::XvfbGameEnv(x), log.string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(wintest::WaitFor(pid, 180), 0) << wintest::ReadFile(log).substr(0, 4000);

    const Picture intro = ReadPng((dir.path / "intro.png").string());
    const Picture controls = ReadPng((dir.path / "controls.png").string());
    const Picture won = ReadPng((dir.path / "won.png").string());
    ASSERT_TRUE(intro.ok() && controls.ok() && won.ok()) << "a screenshot is missing";
    EXPECT_EQ(controls.width, 1280);
    EXPECT_EQ(controls.height, 720);
    // The first page in the middle of the table with its three buttons.
    ExpectSpots(intro, "intro", {{"OK", 850, 434, 'g'}, {"HELP", 560, 434, 'b'}});
    // Fold, call and raise at the bottom right, the slider's plate at the bottom left.
    ExpectSpots(controls, "controls",
                {{"fold", 788, 646, 'r'}, {"call", 956, 646, 'g'}, {"raise", 1124, 646, 'b'}});
    // Page 8 comes only after the human has won the scripted hand.
    ExpectSpots(won, "won", {{"OK", 850, 290, 'g'}});
}

}  // namespace
