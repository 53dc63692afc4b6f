/*
 * Turns chord names and motifs into notes and mixes rendered notes into a seamless loop. setChords
 * lays parsed chords along the beats, and realise and improvise look them up through chordAt to
 * fit pitches to the harmony. place adds note buffers to a left, a right and a reverb-send bus,
 * wrapping whatever passes the end round to the start. master then applies reverb, offset removal,
 * loudness and limiting to a copy of those buses, treating time as circular at each filtering
 * step.
 */
#include "music.h"

#include <algorithm>
#include <cassert>
#include <sstream>

namespace synth {
namespace {

// Each row holds a suffix, the chord tones, a voicing and a scale, in semitones above the root.
// Chords keep pointers into this table; being static, it outlives them, and it is built once even
// if several threads ask first.
const std::vector<Quality>& qualities() {
    static const std::vector<int> ionian = {0, 2, 4, 5, 7, 9, 11};
    static const std::vector<int> lydian = {0, 2, 4, 6, 7, 9, 11};
    static const std::vector<int> dorian = {0, 2, 3, 5, 7, 9, 10};
    static const std::vector<int> mixo = {0, 2, 4, 5, 7, 9, 10};
    static const std::vector<int> altered = {0, 1, 3, 4, 6, 8, 10};
    static const std::vector<int> locrian = {0, 1, 3, 5, 6, 8, 10};
    static const std::vector<int> halfWhole = {0, 1, 3, 4, 6, 7, 9, 10};
    // Longest suffixes first so "m7b5" is not read as "m7".
    static const std::vector<Quality> table = {
        {"maj7#11", {0, 4, 7, 11}, {4, 6, 11, 14}, lydian},
        {"m7b5", {0, 3, 6, 10}, {3, 6, 10, 12}, locrian},
        {"7sus", {0, 5, 7, 10}, {5, 7, 10, 14}, mixo},
        {"7alt", {0, 4, 8, 10}, {4, 8, 10, 15}, altered},
        {"maj7", {0, 4, 7, 11}, {4, 7, 11, 14}, ionian},
        {"maj9", {0, 4, 7, 11}, {4, 7, 11, 14}, ionian},
        {"dim7", {0, 3, 6, 9}, {0, 3, 6, 9}, halfWhole},
        {"7b9", {0, 4, 7, 10}, {4, 7, 10, 13}, halfWhole},
        {"m7", {0, 3, 7, 10}, {3, 7, 10, 14}, dorian},
        {"m9", {0, 3, 7, 10}, {3, 7, 10, 14}, dorian},
        {"m6", {0, 3, 7, 9}, {3, 7, 9, 14}, dorian},
        {"13", {0, 4, 7, 10}, {4, 9, 10, 14}, mixo},
        {"69", {0, 4, 7, 9}, {4, 7, 9, 14}, ionian},
        {"9", {0, 4, 7, 10}, {4, 7, 10, 14}, mixo},
        {"7", {0, 4, 7, 10}, {4, 9, 10, 14}, mixo},
        {"6", {0, 4, 7, 9}, {4, 7, 9, 14}, ionian},
    };
    return table;
}

// The second step is needed because % keeps the sign in C++: -1 gives -1, then 11.
int mod12(int x) {
    return ((x % 12) + 12) % 12;
}

bool containsPc(const std::vector<int>& intervals, int root, int pc) {
    return std::any_of(intervals.begin(), intervals.end(),
                       [&](int iv) { return mod12(root + iv) == pc; });
}

// Pitch in the chord set (root + intervals) nearest to pitch; ties go down.
int nearestIn(const std::vector<int>& intervals, int root, int pitch) {
    // Widens the search one semitone at a time. Over Cmaj7 a pitch of 62 fails at 62, 61 and 63,
    // then finds 60 before 64 is tried.
    for (int d = 0; d < 12; ++d) {
        if (containsPc(intervals, root, mod12(pitch - d))) return pitch - d;
        if (containsPc(intervals, root, mod12(pitch + d))) return pitch + d;
    }
    // Reached only with an empty interval list, as any pitch class lies within 11 semitones.
    return pitch;
}

// Wraps a possibly negative index into [0, n).
long wrap(long i, long n) {
    return ((i % n) + n) % n;
}

}  // namespace

// Reads a letter, an optional accidental and a suffix. "Bb7" starts at 11, drops to 10 and leaves
// "7". A bare letter has no entry in the table, so it trips the assertion.
Chord parseChord(const std::string& name) {
    static const int letters[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    assert(!name.empty() && name[0] >= 'A' && name[0] <= 'G');
    Chord c;
    c.root = letters[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == 'b') {
        // Wrapping matters for Cb, which becomes 11 and not -1.
        c.root = mod12(c.root - 1);
        ++i;
    } else if (i < name.size() && name[i] == '#') {
        c.root = mod12(c.root + 1);
        ++i;
    }
    const std::string suffix = name.substr(i);
    for (const Quality& q : qualities()) {
        // The pointer leads into the static table, so it stays valid after this function returns.
        if (q.suffix == suffix) c.quality = &q;
    }
    assert(c.quality && "unknown chord suffix");
    return c;
}

Song::Song(double bpm, int bars, double swing, uint64_t seed)
    : bpm_(bpm), bars_(bars), swing_(swing), rng_(seed) {
    // Four beats to the bar: 8 bars at 120 bpm last 16 s, or 705600 samples. All three buses have
    // this fixed length, and notes wrap inside it.
    length_ = std::lround(bars * 4.0 * 60.0 / bpm * kSampleRate);
    left_.assign(static_cast<size_t>(length_), 0.0f);
    right_.assign(static_cast<size_t>(length_), 0.0f);
    send_.assign(static_cast<size_t>(length_), 0.0f);
}

void Song::setChords(const std::vector<std::string>& bars) {
    assert(static_cast<int>(bars.size()) == bars_);
    chords_.clear();
    for (size_t b = 0; b < bars.size(); ++b) {
        std::istringstream in(bars[b]);
        std::vector<std::string> names;
        for (std::string n; in >> n;) names.push_back(n);
        assert(!names.empty());
        // The chords of a bar share it equally: "Dm7 G7" in bar index 2 puts Dm7 at beat 8 and G7
        // at beat 10, two beats each. They are stored in rising order, which chordAt depends on.
        const double each = 4.0 / static_cast<double>(names.size());
        for (size_t k = 0; k < names.size(); ++k) {
            Chord c = parseChord(names[k]);
            c.start = static_cast<double>(b) * 4.0 + static_cast<double>(k) * each;
            c.beats = each;
            chords_.push_back(c);
        }
    }
}

const Chord& Song::chordAt(double beat) const {
    // The double fmod also brings negative beats into the loop: -1 in a 32-beat song becomes 31.
    const double b = std::fmod(std::fmod(beat, totalBeats()) + totalBeats(), totalBeats());
    for (const Chord& c : chords_) {
        if (b < c.start + c.beats) return c;
    }
    // Catches a beat that rounding has left at or past the last chord's computed end. setChords
    // must have run, as an empty list has no last element.
    return chords_.back();
}

long Song::sampleAt(double beat) const {
    const double whole = std::floor(beat);
    const double f = beat - whole;
    // Stretches the first half of the beat to swing_ and squeezes the second into the rest; 0.5
    // plays straight. At 120 bpm with a swing of 0.6, beat 2.5 lands at 2.6 beats, 1.3 s or sample
    // 57330.
    const double swung = f < 0.5 ? f / 0.5 * swing_ : swing_ + (f - 0.5) / 0.5 * (1.0 - swing_);
    return std::lround((whole + swung) * 60.0 / bpm_ * kSampleRate);
}

void Song::place(const Buffer& note, double beat, double gain, double pan, double send,
                 double jitterMs) {
    long start = sampleAt(beat);
    // Draws from the song's own generator, so the order of the place calls affects the timing of
    // later jittered notes.
    if (jitterMs > 0) start += std::lround(rng_.range(-jitterMs, jitterMs) * 0.001 * kSampleRate);
    // Constant-power pan.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    // Centre pan gives an angle of pi/4 and a gain of about 0.707 on both sides, so the summed
    // power stays the same across the stereo field.
    const float gl = static_cast<float>(gain * std::cos(angle));
    const float gr = static_cast<float>(gain * std::sin(angle));
    const float gs = static_cast<float>(gain * send);
    for (size_t i = 0; i < note.size(); ++i) {
        // Wrapping lets a release tail ring over the loop point and also covers a start that
        // jitter has pushed below zero.
        const size_t at = static_cast<size_t>(wrap(start + static_cast<long>(i), length_));
        left_[at] += note[i] * gl;
        right_[at] += note[i] * gr;
        send_[at] += note[i] * gs;
    }
}

Stereo Song::master(double room, double wet, double targetRmsDb) {
    // Works on copies, so the dry buses stay unchanged.
    Stereo out{left_, right_};
    const size_t n = out.left.size();

    // Two passes around the loop: the first fills the reverb with the tail of
    // the piece, the second is kept, so the end rings on into the start.
    Reverb reverb(room, 0.45);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            float l, r;
            reverb.process(send_[i], l, r);
            if (pass == 1) {
                out.left[i] += static_cast<float>(l * wet);
                out.right[i] += static_cast<float>(r * wet);
            }
        }
    }

    for (Buffer* ch : {&out.left, &out.right}) {
        OnePole dc;
        dc.setLowpass(12.0);
        Buffer copy = *ch;
        // The first pass only settles the filter, so its state at the start matches the end of the
        // loop and the seam stays smooth.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < n; ++i) {
                const float y = dc.highpass(copy[i]);
                if (pass == 1) (*ch)[i] = y;
            }
        }
    }

    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += 0.5 * (out.left[i] * out.left[i] + out.right[i] * out.right[i]);
    const double rms = std::sqrt(sum / static_cast<double>(n));
    // Silence keeps a gain of 1 to avoid dividing by zero. For a target of -20 dB (0.1) and a
    // measured 0.05 the gain is 2. Limiting comes afterwards, because this gain can push peaks
    // over the ceiling.
    const float gain = static_cast<float>(rms > 0 ? dbToGain(targetRmsDb) / rms : 1.0);
    scale(out.left, gain);
    scale(out.right, gain);

    // Look-ahead limiter: the gain needed at each peak is spread W samples
    // either side, released slowly, then averaged so it never steps.
    const float ceiling = 0.89f;
    const long w = 96;
    std::vector<float> need(n, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        const float p = std::max(std::fabs(out.left[i]), std::fabs(out.right[i]));
        if (p <= ceiling) continue;
        // A peak of 1.78 needs a gain of 0.5. Both channels share the gain, so the stereo image
        // does not shift.
        const float g = ceiling / p;
        for (long k = -w; k <= w; ++k) {
            float& slot =
                need[static_cast<size_t>(wrap(static_cast<long>(i) + k, static_cast<long>(n)))];
            slot = std::min(slot, g);
        }
    }
    const double rel = 1.0 - std::exp(-1.0 / (0.12 * kSampleRate));
    double g = 1.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            // The gain drops at once to what is needed and recovers with a 0.12 s time constant.
            // The second pass carries the recovery across the loop point; each slot is read before
            // it is overwritten.
            g = std::min(static_cast<double>(need[i]), g + (1.0 - g) * rel);
            if (pass == 1) need[i] = static_cast<float>(g);
        }
    }
    std::vector<float> smooth(n);
    double acc = 0;
    const long half = w / 2;
    // Fills the 97-sample window centred on sample 0. Its half-width of 48 is less than the spread
    // of 96, so all gains averaged at a peak are already low enough for it.
    for (long k = -half; k <= half; ++k)
        acc += need[static_cast<size_t>(wrap(k, static_cast<long>(n)))];
    for (size_t i = 0; i < n; ++i) {
        smooth[i] = static_cast<float>(acc / static_cast<double>(2 * half + 1));
        // Slides the window by adding the sample that enters and dropping the one that leaves, so
        // the cost does not depend on its width.
        acc +=
            need[static_cast<size_t>(wrap(static_cast<long>(i) + half + 1, static_cast<long>(n)))];
        acc -= need[static_cast<size_t>(wrap(static_cast<long>(i) - half, static_cast<long>(n)))];
    }
    for (size_t i = 0; i < n; ++i) {
        // The smoothed gain already holds the peaks down; the clamp catches rounding errors.
        out.left[i] = std::clamp(out.left[i] * smooth[i], -ceiling, ceiling);
        out.right[i] = std::clamp(out.right[i] * smooth[i], -ceiling, ceiling);
    }
    return out;
}

// Picks the voicing of the chord that moves least from the previous one. The range lo..hi has to
// be wide enough for at least one candidate.
std::vector<int> voiceLead(const Chord& chord, const std::vector<int>& previous, int lo, int hi) {
    const std::vector<int>& v = chord.quality->voicing;
    std::vector<std::vector<int>> candidates;
    // Every inversion of the close voicing and of its drop-2 form, at every
    // octave that fits the range.
    for (size_t inv = 0; inv < v.size(); ++inv) {
        std::vector<int> close;
        for (size_t k = 0; k < v.size(); ++k) {
            // Notes rotated past the top go up an octave: 4 7 11 14 becomes 7 11 14 16 in the
            // first inversion.
            const int iv = v[(inv + k) % v.size()] + (inv + k >= v.size() ? 12 : 0);
            close.push_back(chord.root + iv);
        }
        std::vector<int> drop2 = close;
        // Lowers the second-highest voice: 7 11 14 16 becomes 2 7 11 16 after sorting. The order
        // matters, as front and back are taken as the lowest and highest notes.
        drop2[drop2.size() - 2] -= 12;
        std::sort(drop2.begin(), drop2.end());
        for (const std::vector<int>& shape : {close, drop2}) {
            for (int oct = -2; oct <= 8; ++oct) {
                std::vector<int> c = shape;
                for (int& p : c) p += 12 * oct;
                if (c.front() >= lo && c.back() <= hi) candidates.push_back(c);
            }
        }
    }
    assert(!candidates.empty());
    const double centre = 0.5 * (lo + hi);
    auto cost = [&](const std::vector<int>& c) {
        double mean = 0;
        for (int p : c) mean += p;
        mean /= static_cast<double>(c.size());
        // A mild pull towards the middle of the range stops the voicings from drifting over many
        // chords; it alone decides when previous is empty or differs in size.
        double d = 0.3 * std::fabs(mean - centre);
        if (previous.size() == c.size()) {
            for (size_t k = 0; k < c.size(); ++k) d += std::abs(c[k] - previous[k]);
        }
        return d;
    };
    return *std::min_element(candidates.begin(), candidates.end(),
                             [&](const auto& a, const auto& b) { return cost(a) < cost(b); });
}

int nearestPitch(int pc, int target) {
    // base is the highest pitch of class pc not above target. For pc 0 and target 67 it is 60, and
    // 7 semitones is too far, so 72 is returned; a target of 66 stays at 60.
    const int base = target - mod12(target - pc);
    return (target - base) <= 6 ? base : base + 12;
}

// Strong notes snap to chord tones, others to the chord's scale, so passing notes keep more
// freedom.
int fitToChord(int pitch, const Chord& chord, bool strong) {
    if (strong) {
        std::vector<int> targets = chord.quality->tones;
        targets.push_back(chord.quality->voicing.back());  // ninth or colour tone
        return nearestIn(targets, chord.root, pitch);
    }
    return nearestIn(chord.quality->scale, chord.root, pitch);
}

std::vector<Note> realise(const Song& song, const Key& key, const Motif& motif, double atBeat,
                          int shift) {
    std::vector<Note> out;
    const int n = static_cast<int>(key.scale.size());
    int prevWritten = -1, prevFitted = -1;
    for (const MotifNote& m : motif) {
        const int d = m.degree + shift;
        // Floor division, so negative degrees fall into the octave below: with seven notes, -1
        // gives octave -1 and index 6. From a tonic of 60 in a major scale that is 59.
        const int octave = (d >= 0 ? d / n : -((-d + n - 1) / n));
        const int pitch = key.tonic + 12 * octave + key.scale[static_cast<size_t>(d - octave * n)];
        const double beat = atBeat + m.beat;
        // Chord tones on the half-bar pulses and on long notes; passing notes elsewhere.
        const bool strong = std::fmod(beat, 2.0) == 0.0 || m.dur >= 1.0;
        // Judge the harmony a little after the onset so anticipations take the next chord.
        const Chord& chord = song.chordAt(beat + std::min(0.5, m.dur * 0.5));
        int fitted = fitToChord(pitch, chord, strong);
        if (fitted == prevFitted && pitch != prevWritten) {
            // Fitting must not flatten a moving line into a repeated note: step on
            // in the direction the line was written.
            const int dir = pitch > prevWritten ? 1 : -1;
            for (int k = 1; k < 12; ++k) {
                const int candidate = fitToChord(fitted + dir * k, chord, strong);
                // Over Cmaj7, written pitches 60 and 61 on strong beats both fit to 60. Stepping
                // up tries 61, which gives 60 again, then 62, which is kept.
                if (candidate != fitted && (candidate - fitted) * dir > 0) {
                    fitted = candidate;
                    break;
                }
            }
        }
        // Keeps the written pitch, not the fitted one, so the next comparison follows the line's
        // original contour.
        prevWritten = pitch;
        prevFitted = fitted;
        out.push_back({beat, m.dur, fitted, m.vel});
    }
    return out;
}

// Builds a random line note by note, in phrases of a few notes separated by rests. The draws run
// in a fixed order, so the same seed gives the same solo, and adding a draw changes what follows.
std::vector<Note> improvise(const Song& song, Rng& rng, double fromBeat, double toBeat, int lo,
                            int hi, double density) {
    std::vector<Note> out;
    int pitch = (lo + hi) / 2;
    int dir = rng.chance(0.5) ? 1 : -1;
    double beat = fromBeat;
    int phraseLeft = 4 + rng.below(6);
    while (beat < toBeat - 0.25) {
        if (phraseLeft == 0) {
            // A breath, then a new phrase from a fresh direction.
            beat += 1.0 + 0.5 * rng.below(3);
            phraseLeft = 4 + rng.below(8);
            dir = pitch > (lo + hi) / 2 ? -1 : 1;
            continue;
        }
        const bool onBeat = std::fmod(beat, 1.0) == 0.0;
        double dur = rng.chance(density) ? 0.5 : 1.0;
        // Off-beat notes normally last half a beat, which brings the line back onto the beat.
        if (!onBeat) dur = 0.5;
        if (rng.chance(0.08)) dur = 1.5;
        const Chord& chord = song.chordAt(beat + 0.25);
        int next;
        if (onBeat) {
            next = fitToChord(pitch + dir * (1 + rng.below(3)), chord, true);
            if (next == pitch) next = fitToChord(pitch + dir * 3, chord, true);
        } else {
            next = fitToChord(pitch + dir * (1 + rng.below(2)), chord, false);
            if (rng.chance(0.15)) {
                // Chromatic approach into the next beat's chord tone.
                const Chord& nextChord = song.chordAt(beat + 0.5);
                // Lands a semitone short of the coming chord tone: from 62 going up towards Cmaj7,
                // 64 is the target and 63 is played.
                next = fitToChord(pitch + dir * 2, nextChord, true) - dir;
            }
        }
        // Turns back at the edge of the range and tries again from the previous pitch.
        if (next > hi || next < lo) {
            dir = -dir;
            next = fitToChord(pitch + dir * 2, chord, onBeat);
        }
        // Reaches further to avoid repeating a note, but gives up after six semitones.
        for (int k = 2; next == pitch && k < 7; ++k)
            next = fitToChord(pitch + dir * k, chord, onBeat);
        if (rng.chance(0.12)) dir = -dir;
        // The clamp comes last, so staying in range wins over fitting the chord.
        pitch = std::clamp(next, lo, hi);
        out.push_back({beat, dur, pitch, (onBeat ? 0.8 : 0.65) + rng.range(-0.08, 0.08)});
        beat += dur;
        --phraseLeft;
    }
    return out;
}

}  // namespace synth
