#pragma once

#include "engine/audio.h"

// Where the profile's interface sounds (an achievement, a purchase) go. The
// audio manager above points it at itself while it lives; unset, a sound is
// dropped.
struct UISound {
    static inline void (*play)(const eng::AudioClipRef&) = nullptr;

    static void Play(const eng::AudioClipRef& clip) {
        if (play != nullptr) play(clip);
    }
};
