/*
 * Loads an image through SDL_image into a Picture of 0xRRGGBB values; if loading or conversion
 * fails, the result is empty and its ok() is false.
 */
#include "png.h"

#include <SDL.h>
#include <SDL_image.h>

Picture ReadPng(const std::string& file) {
    Picture pic;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) return pic;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr) return pic;
    pic.width = s->w;
    pic.height = s->h;
    pic.pixels.resize(static_cast<std::size_t>(s->w * s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Surface rows may be padded, so each is found by the pitch, while Picture packs them
        // tightly.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            pic.pixels[static_cast<std::size_t>(y * s->w + x)] = row[x] & 0xffffff;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return pic;
}
