#pragma once

#include "dsp.h"

// Every instrument renders one note into its own mono buffer, release tail
// included. vel is 0..1; dur is how long the key is held, in seconds.
namespace synth {

// Two-operator FM electric piano with a short metallic tine at the attack.
Buffer epiano(double hz, double vel, double dur);
// Karplus-Strong upright bass with a sine body for the fundamental.
Buffer bass(double hz, double vel, double dur, Rng& rng);
// Brighter, longer Karplus-Strong string for nylon guitar comping.
Buffer guitar(double hz, double vel, double dur, Rng& rng);
// Additive vibraphone (1 : 4 : 10 bar modes) with motor tremolo.
Buffer vibes(double hz, double vel, double dur);
// Three detuned band-limited saws through a low pass, slow swell.
Buffer pad(double hz, double vel, double dur);
// Sine flute with breath noise and delayed vibrato.
Buffer flute(double hz, double vel, double dur, Rng& rng);
// FM bell (inharmonic ratio) for chimes.
Buffer bell(double hz, double vel, double dur);

Buffer kick(double vel);
Buffer brushTap(double vel, Rng& rng);
// A brush stirred on the snare head for dur seconds.
Buffer brushSwish(double vel, double dur, Rng& rng);
Buffer snare(double vel, Rng& rng);
Buffer hat(double vel, bool open, Rng& rng);
Buffer ride(double vel, Rng& rng);
Buffer rim(double vel, Rng& rng);
Buffer shaker(double vel, Rng& rng);

}  // namespace synth
