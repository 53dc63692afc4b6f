#include "os/sdl/canvas_fit.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(CanvasFitTest, ShorterSideKeepsItsUnitsAndExtremeRatiosGetBars) {
    struct Case {
        int w, h;
        Vec2 canvas;
        float scale;
        Vec2 offset;
    };
    const Case cases[] = {
        {1280, 720, {1280, 720}, 1, {0, 0}},
        {2560, 1440, {1280, 720}, 2, {0, 0}},    // high-DPI drawable: same canvas, twice the pixels
        {1024, 768, {1280, 960}, 0.8f, {0, 0}},  // 4:3 grows taller
        {1600, 1000, {1280, 800}, 1.25f, {0, 0}},  // 16:10
        {2520, 1080, {1680, 720}, 1.5f, {0, 0}},   // 21:9 grows wider
        {3000,
         1000,
         {1680, 720},
         1000.f / 720,
         {(3000 - 1680 * (1000.f / 720)) / 2, 0}},  // beyond 21:9: side bars
        {1000,
         1000,
         {1280, 960},
         1000.f / 1280,
         {0, (1000 - 960 * (1000.f / 1280)) / 2}},  // beyond 4:3: bars above and below
    };
    for (const Case& c : cases) {
        const CanvasFit f = FitCanvas(c.w, c.h);
        EXPECT_NEAR(f.canvas.x, c.canvas.x, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(f.canvas.y, c.canvas.y, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(f.scale, c.scale, 1e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR(f.offset.x, c.offset.x, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(f.offset.y, c.offset.y, 0.5f) << c.w << "x" << c.h;
        // A touch on a drawable pixel lands where that pixel shows the canvas.
        const Vec2 p = f.ToCanvas(f.ToPixels({100, 200}));
        EXPECT_NEAR(p.x, 100, 1e-3f);
        EXPECT_NEAR(p.y, 200, 1e-3f);
    }
    const CanvasFit tiny = FitCanvas(0, 0);  // a window being created or minimised
    EXPECT_GT(tiny.scale, 0);
}

}  // namespace
}  // namespace eng
