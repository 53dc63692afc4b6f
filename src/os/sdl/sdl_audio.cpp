/*
 * Plays sounds through SDL2_mixer and names every started sound by a number built from its channel
 * and that channel's generation. Play raises the generation before handing the number out, and the
 * other calls go through Slot, which turns down a number whose generation has moved on. The open
 * flag is shared by the whole process, so until Open succeeds Play returns -1 and the rest do
 * nothing.
 */
#include "os/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "os/log.h"

namespace eng {
namespace {

bool gOpen = false;

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    // Undone so that the second try in Open starts the subsystem afresh and picks its driver by
    // the new hint.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

bool SdlAudio::Open() {
    if (gOpen) return true;
    bool ok = TryOpen();
    if (!ok) {
        // Copied before the retry, whose own SDL calls can overwrite the error text.
        const std::string why = SDL_GetError();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ok = TryOpen();
        if (ok)
            LogWarning("No audio device (" + why + "): playing into SDL's dummy driver");
        else
            LogWarning("No audio device (" + why + "): the game runs silent");
    }
    if (ok) {
        Mix_Init(MIX_INIT_OGG);
        Mix_AllocateChannels(kChannels);
    }
    gOpen = ok;
    return ok;
}

void SdlAudio::Close() {
    if (!gOpen) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

// Channel 3 at generation 2 is voice 515 (2 * 256 + 3); once generation_[3] is 3, voice 515 gives
// -1.
int SdlAudio::Slot(int voice) const {
    if (voice < 0) return -1;
    const int slot = voice & 0xff;
    const auto gen = static_cast<std::uint32_t>(voice >> 8);
    if (slot > kMusicSlot || generation_[static_cast<std::size_t>(slot)] != gen) return -1;
    return slot;
}

int SdlAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!gOpen || !clip.data) return -1;
    int slot = -1;
    if (clip.streamed) {
        auto* m = static_cast<Mix_Music*>(clip.data.get());
        Mix_VolumeMusic(MixVolume(volume));
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) return -1;
        music_ = m;
        slot = kMusicSlot;
    } else {
        auto* chunk = static_cast<Mix_Chunk*>(clip.data.get());
        slot = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (slot < 0) {
            // Every channel busy: the oldest one-shot gives way.
            slot = Mix_GroupOldest(-1);
            if (slot < 0) return -1;
            // The sound cut off here loses its voice number too, through the generation step
            // below.
            slot = Mix_PlayChannel(slot, chunk, loop ? -1 : 0);
            if (slot < 0) return -1;
        }
        Mix_Volume(slot, MixVolume(volume));
    }
    const auto s = static_cast<std::size_t>(slot);
    generation_[s] = (generation_[s] + 1) & kGenerationMask;
    return static_cast<int>(generation_[s] << 8) | slot;
}

void SdlAudio::Stop(int voice) {
    const int slot = Slot(voice);
    if (slot < 0 || !gOpen) return;
    if (slot == kMusicSlot) {
        Mix_HaltMusic();
        music_ = nullptr;
    } else {
        Mix_HaltChannel(slot);
    }
    // Makes the number stale at once, so a second Stop does nothing.
    auto& gen = generation_[static_cast<std::size_t>(slot)];
    gen = (gen + 1) & kGenerationMask;
}

void SdlAudio::SetVolume(int voice, float volume) {
    const int slot = Slot(voice);
    if (slot < 0 || !gOpen) return;
    if (slot == kMusicSlot)
        Mix_VolumeMusic(MixVolume(volume));
    else
        Mix_Volume(slot, MixVolume(volume));
}

bool SdlAudio::IsPlaying(int voice) const {
    const int slot = Slot(voice);
    if (slot < 0 || !gOpen) return false;
    if (slot == kMusicSlot) return music_ != nullptr && Mix_PlayingMusic() != 0;
    return Mix_Playing(slot) != 0;
}

}  // namespace eng
