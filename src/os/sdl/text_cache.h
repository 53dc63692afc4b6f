#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace eng {

class Text;

// Rendered labels, laid out (runs, wrap, shrink-to-fit) and rasterised once
// at the window's pixel scale, then reused while the label stays the same.
// Colours are baked in; the label's alpha is applied when drawn, so fades do
// not rebuild anything. Entries unused for a while are dropped.
class TextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null for an empty label
        int width = 0;                   // pixels
        int height = 0;
        long lastUsed = 0;
    };

    // How a label lays out in a rect: the size it is drawn at (canvas units,
    // after any shrinking), whether it fits there, and what it covers.
    struct Measured {
        int fontSize = 0;
        bool fits = true;
        int width = 0;  // pixels of the widest line
        int height = 0;
        int lines = 0;
    };

    // renderer may be null for a cache that only measures.
    TextCache(SDL_Renderer* renderer, std::string fontDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label drawn into a rect of this many pixels, at this many pixels per
    // canvas unit. Null when the fonts are missing.
    const Entry* Get(const Text& label, float rectWidth, float rectHeight, float scale, long frame);
    // The layout Get would draw, without drawing it.
    Measured Measure(const Text& label, float rectWidth, float rectHeight, float scale);
    // Drops entries not used in the last `frames` frames.
    void Evict(long frame, long frames = 120);
    std::size_t size() const { return entries_.size(); }
    bool fontsOk() const { return fontsOk_; }

private:
    TTF_Font* Font(int pixels, bool bold, bool italic, int outline);
    // Lays the label out and, unless measured is given (then only filled in), draws it.
    Entry Build(const Text& label, float rectWidth, float rectHeight, float scale,
                Measured* measured = nullptr);

    SDL_Renderer* renderer_;
    std::string fontDir_;
    bool fontsOk_ = true;
    std::map<std::tuple<int, bool, bool, int>, TTF_Font*> fonts_;
    std::map<std::string, Entry> entries_;
    std::set<std::string> missingFonts_;  // reported once each
};

}  // namespace eng
