/*
 * Runs the game executable on its gallery scene at two window sizes and checks the screenshot it
 * leaves: the picture's size, one near-white card pixel and one background pixel. Both tests share
 * RunGallery and differ in the environment they pass, one with an Xvfb server and one with SDL's
 * dummy drivers. Each run must exit with 0 before its picture is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_process.h"
#include "png.h"

namespace {

using namespace wintest;

// Where the gallery's first page shows the two of clubs and the gap below the
// first row of cards, for a window size (the canvas grows taller at 4:3).
struct Shot {
    int width, height;
    int cardX, cardY;
    int gapX, gapY;
};
const Shot kShots[] = {
    {1280, 720, 40, 165, 640, 244},
    {1024, 768, 30, 159, 512, 244},
};

// The gallery's background colour.
constexpr int kBackground[3] = {0x0d, 0x14, 0x24};

// ASSERT_* returns from this helper, so a failure at 1280x720 leaves 1024x768 untried. Data,
// picture and log names carry the size to keep the runs apart.
void RunGallery(const std::vector<std::string>& env, const fs::path& dir) {
    for (const Shot& s : kShots) {
        const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
        const fs::path png = dir / ("gallery-" + size + ".png");
        const fs::path log = dir / ("acehigh-" + size + ".log");
        const pid_t pid =
            Spawn({ACEHIGH_EXE, "--data-dir", (dir / ("data-" + size)).string(), "--scene",
                   "gallery", "--size", size, "--screenshot", png.string(), "--at", "1"},
                  env, log.string());
        ASSERT_GT(pid, 0);
        const int rc = WaitFor(pid, 60);
        ASSERT_EQ(rc, 0) << size << ":\n" << ReadFile(log);
        const Picture pic = ReadPng(png.string());
        ASSERT_TRUE(pic.ok()) << "no screenshot at " << size << ":\n" << ReadFile(log);
        EXPECT_EQ(pic.width, s.width);
        EXPECT_EQ(pic.height, s.height);
        // The card only has to be brighter than 225 in each channel, while the gap must match the
        // background exactly.
        const std::uint32_t card = pic.at(s.cardX, s.cardY);
        EXPECT_GT(Red(card), 225) << size << " card pixel " << std::hex << card;
        EXPECT_GT(Green(card), 225) << size << " card pixel " << std::hex << card;
        EXPECT_GT(Blue(card), 225) << size << " card pixel " << std::hex << card;
        const std::uint32_t gap = pic.at(s.gapX, s.gapY);
        EXPECT_EQ(Red(gap), kBackground[0]) << size << " background pixel " << std::hex << gap;
        EXPECT_EQ(Green(gap), kBackground[1]) << size << " background pixel " << std::hex << gap;
        EXPECT_EQ(Blue(gap), kBackground[2]) << size << " background pixel " << std::hex << gap;
    }
}

TEST(WindowScreenshotTest, GalleryUnderXvfbShowsCardsOnTheDarkBackground) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // Declared after dir, so it is destroyed before the directory it was given.
    Xvfb x(dir.path);
    ASSERT_TRUE(x.error().empty()) << x.error();
    RunGallery(XvfbGameEnv(x), dir.path);
}

TEST(WindowScreenshotTest, GalleryWithTheDummyVideoDriverNeedsNoXServer) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    RunGallery({"SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy"},
               dir.path);
}

}  // namespace
