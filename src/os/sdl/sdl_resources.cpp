#include "os/sdl/sdl_resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include "os/log.h"

namespace eng {

namespace {

// False also means not known, which costs drawing speed but not correctness. The colour counts
// only when solid is true.
struct PixelFacts {
    bool opaque = false;
    bool solid = false;
    SDL_Color colour{};
};

// Whether no pixel is transparent and whether all are one colour. Pictures
// without an alpha channel are opaque by format; the scan stops as soon as
// neither can hold any more (most pictures tell in their first row).
PixelFacts Examine(SDL_Surface* s) {
    PixelFacts facts;
    const SDL_PixelFormat* f = s->format;
    // Other pixel sizes, and surfaces that need locking, are not scanned: opacity is judged by the
    // alpha mask and solid stays false.
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(s) || s->w <= 0 || s->h <= 0) {
        facts.opaque = f->Amask == 0;
        return facts;
    }
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    bool opaque = true, solid = true;
    for (int y = 0; y < s->h && (opaque || solid); ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && (opaque || solid); ++x) {
            // With no alpha mask both sides are 0, so such a picture passes as opaque.
            opaque = opaque && (row[x] & f->Amask) == f->Amask;
            solid = solid && row[x] == first;
        }
    }
    facts.opaque = opaque;
    facts.solid = solid;
    SDL_GetRGBA(first, f, &facts.colour.r, &facts.colour.g, &facts.colour.b, &facts.colour.a);
    return facts;
}

}  // namespace

SpriteRef SdlResources::LoadPicture(const std::string& file, const std::string& resourcePath) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (surface == nullptr) return nullptr;
    // Has to happen before the surface is freed, as the texture offers no simple way to read its
    // pixels back.
    const PixelFacts facts = Examine(surface);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (tex == nullptr) return nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto s = std::make_shared<Sprite>();
    s->opaque = facts.opaque;
    s->solid = facts.solid;
    s->solidRgba = {facts.colour.r, facts.colour.g, facts.colour.b, facts.colour.a};
    s->path = resourcePath;
    s->width = w;
    s->height = h;
    s->texture = std::shared_ptr<void>(
        tex, [](void* t) { SDL_DestroyTexture(static_cast<SDL_Texture*>(t)); });
    return s;
}

// Copies the base class's sprite and adds a texture; if SDL fails on the way, the sprite goes back
// without one.
SpriteRef SdlResources::Placeholder(int width, int height, const std::string& resourcePath) {
    auto s = std::make_shared<Sprite>(*ResourceBackend::Placeholder(width, height, resourcePath));
    // Magenta and near-black squares: nothing the game draws looks like it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return s;
    constexpr int kSquare = 16;
    const Uint32 colours[2] = {SDL_MapRGBA(surface->format, 255, 0, 255, 255),
                               SDL_MapRGBA(surface->format, 24, 0, 24, 255)};
    for (int y = 0; y < height; y += kSquare) {
        for (int x = 0; x < width; x += kSquare) {
            SDL_Rect r{x, y, kSquare, kSquare};
            // Colours alternate by the parity of the square's column plus row: x 16, y 0 gives 1
            // and x 16, y 16 gives 0. SDL clips squares that run over the edge.
            SDL_FillRect(surface, &r, colours[((x + y) / kSquare) % 2]);
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (tex == nullptr) return s;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    s->texture = std::shared_ptr<void>(
        tex, [](void* t) { SDL_DestroyTexture(static_cast<SDL_Texture*>(t)); });
    return s;
}

AudioClipRef SdlResources::LoadClip(const std::string& file, const std::string& name,
                                    bool streamed) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->streamed = streamed;
    // Without a mixer the file is just opened and closed, so a missing one still gives null. The
    // clip has a nominal length and no data, and SdlAudio::Play answers -1 for it.
    if (!audioOpen_) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        if (rw == nullptr) return nullptr;
        SDL_RWclose(rw);
        c->length = streamed ? 60.f : 1.f;
        return c;
    }
    if (streamed) {
        Mix_Music* m = Mix_LoadMUS(file.c_str());
        if (m == nullptr) return nullptr;
        const double len = Mix_MusicDuration(m);
        // The mixer reports a negative length when it can't tell, so 60 seconds stands in.
        c->length = len > 0 ? static_cast<float>(len) : 60.f;
        c->data =
            std::shared_ptr<void>(m, [](void* p) { Mix_FreeMusic(static_cast<Mix_Music*>(p)); });
        return c;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) return nullptr;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // Mix_LoadWAV converts to the opened device's format, so the byte count must be read by that
    // format and not the file's. At 44100 Hz, 16 bits and two channels a frame is 4 bytes, and
    // 88200 bytes last 0.5 seconds.
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    c->length = freq > 0 && bytesPerFrame > 0
                    ? static_cast<float>(chunk->alen) / static_cast<float>(freq * bytesPerFrame)
                    : 1.f;
    c->data =
        std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    return c;
}

}  // namespace eng
