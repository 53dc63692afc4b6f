#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

// Intervals above the root: chord tones, a four-note rootless voicing for
// the comping instrument, and the scale melodies draw passing notes from.
struct Quality {
    std::string suffix;
    std::vector<int> tones;
    std::vector<int> voicing;
    std::vector<int> scale;
};

struct Chord {
    int root = 0;  // pitch class
    const Quality* quality = nullptr;
    double start = 0;  // in beats
    double beats = 4;
};

// "Bbmaj7", "D7alt", "Em7b5": a root letter, an optional accidental, a suffix.
Chord parseChord(const std::string& name);

struct Stereo {
    Buffer left, right;
};

// One looping piece: a grid of bars with chords, into which instruments drop
// rendered notes. Everything wraps at the loop length, so notes that ring
// past the end sound again at the start and the loop has no seam.
class Song {
public:
    Song(double bpm, int bars, double swing, uint64_t seed);

    // One entry per bar; a bar naming two chords splits into halves.
    void setChords(const std::vector<std::string>& bars);
    const Chord& chordAt(double beat) const;
    const std::vector<Chord>& chords() const { return chords_; }
    double totalBeats() const { return bars_ * 4.0; }
    int bars() const { return bars_; }
    double secondsPerBeat() const { return 60.0 / bpm_; }
    long lengthSamples() const { return length_; }
    // Sample index of a beat position after swing (off-beat eighths delayed).
    long sampleAt(double beat) const;
    Rng& rng() { return rng_; }

    // Mixes a note in at a beat; pan -1 (left) .. 1 (right); send feeds the reverb.
    void place(const Buffer& note, double beat, double gain, double pan, double send,
               double jitterMs = 0.0);

    // Reverb, DC removal, loudness and a look-ahead limiter, all circular.
    Stereo master(double room, double wet, double targetRmsDb);

private:
    double bpm_;
    int bars_;
    double swing_;
    long length_;
    Rng rng_;
    std::vector<Chord> chords_;
    Buffer left_, right_, send_;
};

// Voices a chord's rootless voicing between lo and hi (MIDI notes) moving as
// little as possible from the previous voicing (empty: centred in range).
std::vector<int> voiceLead(const Chord& chord, const std::vector<int>& previous, int lo, int hi);
// The pitch of pitch class pc nearest to target.
int nearestPitch(int pc, int target);
// Moves a pitch onto the chord: chord tones (and the ninth) for strong notes,
// the chord's scale for passing notes.
int fitToChord(int pitch, const Chord& chord, bool strong);

// A melody note in degrees of the key's scale (0 = tonic at the reference
// octave), placed on the song grid.
struct MotifNote {
    double beat;  // from the motif's start
    double dur;
    int degree;
    double vel = 0.8;
};
using Motif = std::vector<MotifNote>;

struct Key {
    int tonic;  // MIDI note of the reference tonic
    std::vector<int> scale;
};

// Realises a motif at a beat: degrees shifted by shift, each note fitted to
// the chord under it. Returns (beat, dur, midi, vel) notes.
struct Note {
    double beat;
    double dur;
    int pitch;
    double vel;
};
std::vector<Note> realise(const Song& song, const Key& key, const Motif& motif, double atBeat,
                          int shift = 0);
// Improvised line over [fromBeat, toBeat): chord tones on the beat, scale
// steps and chromatic approaches between, phrased with breaths.
std::vector<Note> improvise(const Song& song, Rng& rng, double fromBeat, double toBeat, int lo,
                            int hi, double density);

}  // namespace synth
