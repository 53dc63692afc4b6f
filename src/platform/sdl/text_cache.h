#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>

#include <SDL.h>
#include <SDL_ttf.h>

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
        int width = 0;   // pixels
        int height = 0;
        long lastUsed = 0;
    };

    TextCache(SDL_Renderer* renderer, std::string fontDir);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label drawn into a rect of this many pixels, at this many pixels per
    // canvas unit. Null when the fonts are missing.
    const Entry* Get(const Text& label, float rectWidth, float rectHeight, float scale, long frame);
    // Drops entries not used in the last `frames` frames.
    void Evict(long frame, long frames = 120);
    std::size_t size() const { return entries_.size(); }
    bool fontsOk() const { return fontsOk_; }

private:
    TTF_Font* Font(int pixels, bool bold, bool italic, int outline);
    Entry Build(const Text& label, float rectWidth, float rectHeight, float scale);

    SDL_Renderer* renderer_;
    std::string fontDir_;
    bool fontsOk_ = true;
    std::map<std::tuple<int, bool, bool, int>, TTF_Font*> fonts_;
    std::map<std::string, Entry> entries_;
    std::set<std::string> missingFonts_;  // reported once each
};

}  // namespace eng
