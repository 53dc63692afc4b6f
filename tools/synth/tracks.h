#pragma once

#include <string>

#include "music.h"

namespace synth {

// Index 0 is the menu music; the others play at the table.
int trackCount();
std::string trackTitle(int index);
Stereo renderTrack(int index);

}  // namespace synth
