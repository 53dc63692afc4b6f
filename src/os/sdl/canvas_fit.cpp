/*
 * Sizes a logical canvas from the window's clamped aspect ratio, then scales and centres it in the
 * pixels.
 */
#include "os/sdl/canvas_fit.h"

#include <algorithm>

namespace eng {
namespace {

constexpr float kBaseWidth = 1280;
constexpr float kBaseHeight = 720;
constexpr float kNarrowest = 4.f / 3.f;
constexpr float kWidest = 21.f / 9.f;

}  // namespace

CanvasFit FitCanvas(int pixelWidth, int pixelHeight) {
    // A minimised window may report 0; counting it as 1 keeps the divisions below finite.
    const float w = static_cast<float>(std::max(pixelWidth, 1));
    const float h = static_cast<float>(std::max(pixelHeight, 1));
    const float aspect = std::clamp(w / h, kNarrowest, kWidest);
    CanvasFit fit{};
    if (aspect >= kBaseWidth / kBaseHeight) {
        fit.canvas = {kBaseHeight * aspect, kBaseHeight};
    } else {
        fit.canvas = {kBaseWidth, kBaseWidth / aspect};
    }
    // The smaller ratio fits both axes: 2000x720 clamps to a 1680x720 canvas, scale 1, with
    // 160-pixel bars left and right.
    fit.scale = std::min(w / fit.canvas.x, h / fit.canvas.y);
    fit.offset = {(w - fit.canvas.x * fit.scale) / 2, (h - fit.canvas.y * fit.scale) / 2};
    return fit;
}

}  // namespace eng
