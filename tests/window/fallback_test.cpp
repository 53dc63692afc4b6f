/*
 * Both tests take away something the drawing code relies on, a font or a readable picture, and
 * check that it draws a substitute and logs the problem once. The fixture provides a small
 * software renderer and a temporary folder that each test fills with its own assets. LogCapture
 * collects the messages, and PixelAt reads what was drawn straight from the target surface.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/widgets.h"
#include "os/log.h"
#include "os/sdl/sdl_resources.h"
#include "os/sdl/text_cache.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A software renderer drawing into a surface: no window, no video driver.
struct FallbackTest : ::testing::Test {
    // The process id and the test's name make the folder unique, so tests running at the same time
    // do not delete each other's files.
    fs::path dir = fs::temp_directory_path() /
                   ("acehigh-fallback-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_EQ(TTF_Init(), 0);
        // Four bytes a pixel in this format is what PixelAt counts on.
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // The renderer draws into the surface and so goes first. The null checks matter because
        // TearDown also runs when an ASSERT in SetUp has stopped halfway.
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (target != nullptr) SDL_FreeSurface(target);
        TTF_Quit();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The pitch is the length of a row in bytes, which may exceed the width times 4. The mask
    // drops alpha, so 0xffff00ff reads as 0xff00ff.
    std::uint32_t PixelAt(int x, int y) const {
        return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) +
                                                y * target->pitch + x * 4) &
               0xffffff;
    }
};

TEST_F(FallbackTest, AMissingBoldFontDrawsBoldLabelsWithTheRegularOne) {
    const fs::path fonts = dir / "fonts";
    fs::create_directories(fonts);
    fs::copy_file(fs::path(ACEHIGH_TEST_ASSET_DIR) / "fonts" / "DejaVuSans.ttf",
                  fonts / "DejaVuSans.ttf");
    TextCache cache(renderer, fonts.string());
    LogCapture log;
    Text bold("Fold");
    bold.bold = true;
    Text regular("Call");
    Text styled("<b>All</b> <i>in</i>");
    for (const Text* label : {&bold, &regular, &styled}) {
        const TextCache::Entry* e = cache.Get(*label, 300, 60, 1, 0);
        ASSERT_NE(e, nullptr) << label->text();
        EXPECT_NE(e->texture, nullptr) << label->text();
        EXPECT_GT(e->width, 10) << label->text();
    }
    EXPECT_TRUE(cache.fontsOk());
    // The bold label and the <b> run both need the missing file, yet one message is expected.
    EXPECT_EQ(log.count("Cannot open font"), 1u);
    EXPECT_TRUE(log.contains("DejaVuSans-Bold.ttf: using"));

    // With no font at all labels are not drawn, and that is said once.
    TextCache none(renderer, (dir / "nothing").string());
    for (const Text* label : {&bold, &regular}) {
        const TextCache::Entry* e = none.Get(*label, 300, 60, 1, 0);
        EXPECT_TRUE(e == nullptr || e->texture == nullptr) << label->text();
    }
    EXPECT_FALSE(none.fontsOk());
    EXPECT_EQ(log.count("labels are not drawn"), 1u);
}

TEST_F(FallbackTest, APictureThatFailsToDecodeIsAVisiblePlaceholderReportedOnce) {
    fs::create_directories(dir / "pictures" / "Deck");
    // 26x8 divides evenly into the 13 by 4 sheet loaded below, with cells of 2x2 pixels.
    SDL_Surface* card = SDL_CreateRGBSurfaceWithFormat(0, 26, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(card, nullptr, SDL_MapRGBA(card->format, 255, 255, 255, 255));
    const std::string good = (dir / "pictures" / "Deck" / "0.png").string();
    ASSERT_EQ(IMG_SavePNG(card, good.c_str()), 0);
    SDL_FreeSurface(card);
    // The same file with its image data spoiled: every chunk is still there,
    // so only the decoder can tell.
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // Skips the four letters of the chunk type and flips the bits of the eight bytes after them.
    // The chunk's length stays as it was, so the file's layout still holds.
    for (std::size_t i = idat + 4; i < idat + 12; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    std::ofstream(dir / "pictures" / "Deck" / "1.png", std::ios::binary) << bytes;

    // The engine and the sprites are local, so they are gone before TearDown destroys the renderer
    // that their textures belong to.
    Engine engine;
    engine.SetResourceBackend(std::make_unique<SdlResources>(renderer, false));
    Resources::SetAssetDir(dir.string());
    LogCapture log;
    const SpriteRef fine = Resources::Load("Deck/0");
    ASSERT_NE(fine, nullptr);
    EXPECT_FALSE(fine->placeholder);
    const SpriteRef broken = Resources::Load("Deck/1");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->placeholder);
    ASSERT_NE(broken->texture, nullptr);
    // The placeholder has the size of the real picture, so cutting it into 52 cells works as
    // usual.
    EXPECT_EQ(broken->width, 26);
    const auto cells = Resources::LoadSheet("Deck/1", 13, 4);
    ASSERT_EQ(cells.size(), 52u);
    // A second load must give the same sprite, which shows that the failure is remembered and not
    // decoded and logged again.
    EXPECT_EQ(Resources::Load("Deck/1"), broken);
    EXPECT_EQ(log.count("Picture Deck/1 cannot be decoded"), 1u);

    // Drawn, it is the magenta checkerboard.
    auto* tex = static_cast<SDL_Texture*>(broken->texture.get());
    const SDL_Rect dst{0, 0, 26, 8};
    SDL_RenderCopy(renderer, tex, nullptr, &dst);
    SDL_RenderPresent(renderer);
    EXPECT_EQ(PixelAt(2, 2), 0xff00ffu);
    // The asset folder is set through a static call and could outlast this engine; without this
    // line it would name a folder that TearDown deletes.
    Resources::SetAssetDir(ACEHIGH_TEST_ASSET_DIR);
}

}  // namespace
}  // namespace eng
