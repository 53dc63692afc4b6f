#pragma once

#include "engine/resources.h"

struct SDL_Renderer;

namespace eng {

// PNG pictures become textures of the window's renderer (a sheet's cells share
// its texture); WAV sounds are decoded into chunks, OGG music is streamed.
class SdlResources : public ResourceBackend {
public:
    // With no audio device, clips are still made (silent) so the game runs on.
    SdlResources(SDL_Renderer* renderer, bool audioOpen)
        : renderer_(renderer), audioOpen_(audioOpen) {}

    SpriteRef LoadPicture(const std::string& file, const std::string& resourcePath) override;
    SpriteRef Placeholder(int width, int height, const std::string& resourcePath) override;
    AudioClipRef LoadClip(const std::string& file, const std::string& name, bool streamed) override;

private:
    SDL_Renderer* renderer_;
    bool audioOpen_;
};

}  // namespace eng
