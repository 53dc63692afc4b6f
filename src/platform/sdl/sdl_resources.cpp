/*
 * Makes the engine's pictures and sounds with SDL, SDL_image and SDL_mixer. Each SDL object is
 * held by a shared_ptr with its own deleter, so it is freed when its last holder goes. The
 * renderer must outlive the sprites, since destroying it destroys its textures too. A file that
 * cannot be loaded gives null, and reporting that is left to the caller.
 */
#include "platform/sdl/sdl_resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include "platform/log.h"

namespace eng {

SpriteRef SdlResources::LoadPicture(const std::string& file, const std::string& resourcePath) {
    SDL_Texture* tex = IMG_LoadTexture(renderer_, file.c_str());
    if (tex == nullptr) return nullptr;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto s = std::make_shared<Sprite>();
    s->path = resourcePath;
    s->width = w;
    s->height = h;
    s->texture = std::shared_ptr<void>(tex, [](void* t) { SDL_DestroyTexture(static_cast<SDL_Texture*>(t)); });
    return s;
}

// Starts from the base class's sprite and adds a texture. If SDL cannot make the surface or the
// texture, the base sprite is returned as it is, not null.
SpriteRef SdlResources::Placeholder(int width, int height, const std::string& resourcePath) {
    auto s = std::make_shared<Sprite>(*ResourceBackend::Placeholder(width, height, resourcePath));
    // Magenta and near-black squares: nothing the game draws looks like it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return s;
    constexpr int kSquare = 16;
    const Uint32 colours[2] = {SDL_MapRGBA(surface->format, 255, 0, 255, 255), SDL_MapRGBA(surface->format, 24, 0, 24, 255)};
    for (int y = 0; y < height; y += kSquare) {
        for (int x = 0; x < width; x += kSquare) {
            SDL_Rect r{x, y, kSquare, kSquare};
            // x and y step by 16, so (x + y) / 16 is the square's column plus its row: (16, 0)
            // gives 1, the dark colour, and (16, 16) gives 2, magenta. SDL clips squares that
            // overhang the edge.
            SDL_FillRect(surface, &r, colours[((x + y) / kSquare) % 2]);
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (tex == nullptr) return s;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    s->texture = std::shared_ptr<void>(tex, [](void* t) { SDL_DestroyTexture(static_cast<SDL_Texture*>(t)); });
    return s;
}

AudioClipRef SdlResources::LoadClip(const std::string& file, const std::string& name, bool streamed) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->streamed = streamed;
    // While audio is not open the file is only opened and closed, so a missing sound still gives
    // null. The clip gets a nominal length and no data.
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
        // SDL_mixer returns a negative duration when it cannot tell, and 60 seconds then stands
        // in.
        c->length = len > 0 ? static_cast<float>(len) : 60.f;
        c->data = std::shared_ptr<void>(m, [](void* p) { Mix_FreeMusic(static_cast<Mix_Music*>(p)); });
        return c;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) return nullptr;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // Mix_LoadWAV converts the sound to the device's format, so the device's figures turn bytes
    // into seconds: 16-bit stereo at 44100 Hz has 4 bytes a frame, and 176400 bytes last 1 second.
    const int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    c->length = freq > 0 && bytesPerFrame > 0 ? static_cast<float>(chunk->alen) / static_cast<float>(freq * bytesPerFrame) : 1.f;
    c->data = std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    return c;
}

}  // namespace eng
