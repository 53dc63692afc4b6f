#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

struct SoundEffect {
    std::string name;  // file name without extension
    Buffer samples;    // mono, peak-normalised, silent at both ends
};

// Every interface and table sound, rendered and levelled to sit together.
std::vector<SoundEffect> renderSoundEffects();

}  // namespace synth
