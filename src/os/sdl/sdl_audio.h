#pragma once

#include <array>
#include <cstdint>

#include "engine/audio.h"

namespace eng {

// Plays through SDL2_mixer: music streams on its own voice, one-shots overlap
// on mixer channels. A voice number carries its channel and a generation, so
// a stale number never stops or reports a newer sound on the same channel.
class SdlAudio : public AudioDevice {
public:
    static constexpr int kChannels = 24;

    // Opens the mixer, falling back to SDL's "dummy" driver when the default
    // device is missing; with neither the game runs silent (one log line).
    static bool Open();
    static void Close();

    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

private:
    static constexpr int kMusicSlot = kChannels;                // slot index of the music voice
    static constexpr std::uint32_t kGenerationMask = 0x7fffff;  // keeps voice numbers positive
    int Slot(int voice) const;                                  // -1 when the voice is stale
    std::array<std::uint32_t, kChannels + 1> generation_{};
    const void* music_ = nullptr;  // the Mix_Music on the music voice
};

}  // namespace eng
