#pragma once

#include "engine/math.h"

namespace eng {

// How the logical canvas sits in a window's drawable area.
struct CanvasFit {
    Vec2 canvas;  // logical size handed to Engine::SetCanvasSize
    float scale;  // drawable pixels per canvas unit, the same on both axes
    Vec2 offset;  // drawable pixels left and above the canvas (letterbox bars)

    Vec2 ToPixels(Vec2 p) const { return {offset.x + p.x * scale, offset.y + p.y * scale}; }
    Vec2 ToCanvas(Vec2 px) const { return {(px.x - offset.x) / scale, (px.y - offset.y) / scale}; }
};

// The canvas keeps 720 units of height when the window is wider than 16:9 and
// 1280 of width when it is narrower; aspect ratios beyond 4:3 and 21:9 get
// bars instead, so no layout is ever stretched past what the views expect.
CanvasFit FitCanvas(int pixelWidth, int pixelHeight);

}  // namespace eng
