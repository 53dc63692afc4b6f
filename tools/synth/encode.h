#pragma once

#include <string>

#include "music.h"

namespace synth {

// 16-bit PCM mono WAV. Returns false (and says why on stderr) on failure.
bool writeWav(const std::string& path, const Buffer& samples);
// Stereo Ogg Vorbis at the given VBR quality (-0.1 .. 1), titled in its comments.
bool writeOgg(const std::string& path, const Stereo& audio, const std::string& title, float quality,
              int serial);

}  // namespace synth
