#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/math.h"
#include "os/sdl/canvas_fit.h"

namespace eng {

class Engine;
class Graphic;
class Image;
class Node;
class Text;
class TextCache;

// One graphic to draw, in drawable pixels, with everything that decides its
// look resolved (tints, group opacity, clipping).
struct DrawItem {
    const Image* image = nullptr;  // one of image and text is set
    const Text* text = nullptr;
    SDL_FRect rect{};
    SDL_Rect clip{};
    bool clipped = false;
    Color color;
};

// Walks the scene root, then the survivors' root, in tree order into a list,
// and draws that list. The list's hash tells whether a frame would look any
// different from the last one, so an idle window need not redraw.
class Drawer {
public:
    Drawer(SDL_Renderer* renderer, TextCache& text) : renderer_(renderer), text_(text) {}

    void Collect(Engine& engine, const CanvasFit& fit);
    std::uint64_t Hash() const;
    void Render(long frame);
    const std::vector<DrawItem>& items() const { return items_; }

private:
    void Walk(const Node& n, float alpha, const SDL_Rect* clip);
    void DrawImage(const DrawItem& item);
    void DrawText(const DrawItem& item, long frame);

    SDL_Renderer* renderer_;
    TextCache& text_;
    CanvasFit fit_{};
    std::vector<DrawItem> items_;
};

}  // namespace eng
