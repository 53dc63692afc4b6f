#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "os/headless/headless.h"
#include "os/log.h"
#include "os/store.h"
#include "png.h"
#include "scenes/registry.h"
#include "table/game_manager.h"
#include "table/player.h"
#include "tableui/card_object.h"

namespace {

using namespace wintest;

// Where the nine-seat table puts its views on a 1280x720 canvas, read from
// the real scene built headless (so the test follows the layout).
struct Layout {
    std::vector<eng::Rect> plates;  // each seat's name plate
    std::vector<std::vector<eng::Rect>> cards;
    eng::Rect pot;
};

Layout NineSeatLayout() {
    Layout layout;
    eng::LogCapture quiet;
    eng::HeadlessApp app;
    app.engine().store()->SetInt("NumPlayers", 9);
    GameManager::isDefaultGame = false;
    RegisterScenes(app.engine());
    app.engine().LoadScene("Gameplay");
    app.Frames(1);
    GameManager* gm = GameManager::instance;
    if (gm != nullptr) {
        for (Player* p : gm->players) {
            layout.plates.push_back(p->nameText.front()->node().parent()->WorldRect());
            std::vector<eng::Rect> cards;
            for (CardPlace* c : p->cards) cards.push_back(c->node().WorldRect());
            layout.cards.push_back(cards);
        }
        layout.pot = gm->potText->node().WorldRect();
    }
    GameManager::isDefaultGame = true;
    return layout;
}

// Share of the rect's pixels for which the test holds (sampled on a grid).
template <class Test>
double Share(const Picture& pic, const eng::Rect& r, Test test) {
    int hits = 0, total = 0;
    for (float y = r.y + 2; y < r.y + r.h - 2; y += 3) {
        for (float x = r.x + 2; x < r.x + r.w - 2; x += 3) {
            ++total;
            if (test(pic.at(static_cast<int>(x), static_cast<int>(y)))) ++hits;
        }
    }
    return total > 0 ? static_cast<double>(hits) / total : 0;
}

bool Navy(std::uint32_t c) {
    return Blue(c) > Red(c) + 10 && Blue(c) < 140;
}
bool White(std::uint32_t c) {
    return Red(c) > 200 && Green(c) > 200 && Blue(c) > 200;
}
bool CardBack(std::uint32_t c) {
    return Red(c) > Green(c) + 60;
}  // back 0 is red
// The pot amount is gold or white text on a dark pill.
bool Bright(std::uint32_t c) {
    return Red(c) > 200 && Green(c) > 160;
}

// A bot plays the human's seat at a nine-seat table; screenshots taken during
// the match show every seat, cards dealt and, at least once, the pot.
TEST(WindowTableTest, AutoplayMatchShowsNineSeatsCardsAndAPot) {
    const Layout layout = NineSeatLayout();
    ASSERT_EQ(layout.plates.size(), 9u);

    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path data = dir.path / "data";
    fs::create_directories(data);
    {
        eng::SqliteStore store((data / "settings.db").string());
        store.SetInt("NumPlayers", 9);
    }
    std::vector<fs::path> shots;
    {
        std::ofstream script(dir.path / "shots.txt");
        for (int t = 14; t <= 46; t += 4) {
            shots.push_back(dir.path / ("table-" + std::to_string(t) + ".png"));
            script << t << " screenshot " << shots.back().string() << "\n";
        }
        script << "47 quit\n";
    }
    Xvfb x(dir.path);
    ASSERT_TRUE(x.error().empty()) << x.error();
    const fs::path log = dir.path / "acehigh.log";
    const pid_t pid =
        Spawn({ACEHIGH_EXE, "--data-dir", data.string(), "--seed", "11", "--scene", "Gameplay",
               "--custom-game", "--autoplay", "--script", (dir.path / "shots.txt").string()},
              XvfbGameEnv(x), log.string());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(WaitFor(pid, 120), 0) << ReadFile(log);

    int withPot = 0;
    for (const fs::path& shot : shots) {
        const Picture pic = ReadPng(shot.string());
        ASSERT_TRUE(pic.ok()) << shot << " was not written:\n" << ReadFile(log);
        ASSERT_EQ(pic.width, 1280);
        ASSERT_EQ(pic.height, 720);
        for (std::size_t seat = 0; seat < 9; ++seat) {
            EXPECT_GT(Share(pic, layout.plates[seat], Navy), 0.5)
                << shot << ": no name plate at seat " << seat;
        }
        int seatsWithCards = 0;
        for (const auto& cards : layout.cards) {
            for (const eng::Rect& r : cards) {
                if (Share(pic, r, White) > 0.4 || Share(pic, r, CardBack) > 0.4) {
                    ++seatsWithCards;
                    break;
                }
            }
        }
        EXPECT_GE(seatsWithCards, 1) << shot << ": no cards on the table";
        if (Share(pic, layout.pot, Bright) > 0.02) ++withPot;
    }
    EXPECT_GE(withPot, 1) << "no screenshot shows the pot amount";
}

}  // namespace
