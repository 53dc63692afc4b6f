/*
 * Composes four looping pieces and renders each to a mastered stereo buffer. Every piece creates a
 * Song, gives it a chord grid, turns motifs and improvised lines into notes, then drops bass,
 * comping, pads and percussion onto the same grid before calling master. The chords have to be set
 * first, because melody fitting, voicings and bass lines all look up the chord under a beat, and
 * master comes last because it works on the finished mix. The accompaniment parts draw from the
 * song's one random generator, so adding, removing or reordering a part changes the details of
 * those after it. Solos use generators of their own and stay clear of that chain.
 */
#include "tracks.h"

#include <algorithm>
#include <functional>

#include "instruments.h"

namespace synth {
namespace {

using Voice = std::function<Buffer(double hz, double vel, double dur)>;

// Seconds between two beat positions, swing included.
double span(const Song& s, double from, double to) {
    // Subtracting two swung sample positions gives the real length: a note that starts on a
    // delayed off-beat and ends on the next beat comes out shorter than one starting on the beat.
    return static_cast<double>(s.sampleAt(to) - s.sampleAt(from)) / kSampleRate;
}

// Octave shifts keep the pitch class. The range must cover at least twelve semitones, or the
// downward loop could drop a pitch below lo again. With 34 to 45 each pitch class has exactly one
// home: 47 becomes 35.
int intoRange(int p, int lo, int hi) {
    while (p < lo) p += 12;
    while (p > hi) p -= 12;
    return p;
}

// True when the beat is the first of its chord rather than somewhere inside it. The beat is folded
// into the loop before comparing, and the small tolerance absorbs floating-point error.
bool startsChord(const Song& s, double beat) {
    const Chord& c = s.chordAt(beat);
    return std::fabs(c.start - std::fmod(beat, s.totalBeats())) < 1e-6;
}

// The length handed to the voice is in seconds, taken from the swung grid and then shortened by
// legato so that neighbouring notes don't run together. Timing jitter is fixed at 6 ms.
void playNotes(Song& s, const std::vector<Note>& notes, const Voice& voice, double gain, double pan,
               double send, double legato = 0.95) {
    for (const Note& n : notes) {
        s.place(voice(midiToHz(n.pitch), n.vel, span(s, n.beat, n.beat + n.dur) * legato), n.beat,
                gain, pan, send, 6.0);
    }
}

// Scales the velocity of the notes starting in [fromBeat, toBeat): a section
// played softer or harder, which also darkens or brightens the tone.
void dynamics(std::vector<Note>& notes, double fromBeat, double toBeat, double factor) {
    // A note belongs to the section where it starts, even if it rings past the end. Because the
    // end is exclusive, adjoining sections never scale a note twice. Velocity is capped: 0.9 times
    // 1.15 is 1.035 and becomes 1.0. Call this before playNotes, which reads the velocities.
    for (Note& n : notes) {
        if (n.beat >= fromBeat && n.beat < toBeat) n.vel = std::min(1.0, n.vel * factor);
    }
}

// Voicings that lead smoothly from one chord to the next.
struct Comper {
    // The MIDI range the voicings must stay in.
    int lo, hi;
    // The last voicing played, from which the next one is led. It starts empty, and using one
    // Comper for several sections keeps the hands moving smoothly across their borders.
    std::vector<int> voicing;

    void hit(Song& s, const Voice& voice, double beat, double lenBeats, double vel, double gain,
             double pan, double send, double strumMs = 0.0) {
        // Hits within half a beat of a change anticipate the coming chord.
        const Chord& chord = s.chordAt(beat + 0.6);
        // The 0.6 look-ahead means a hit on 3.5 sees beat 4.1 and takes the next bar's chord,
        // while a hit on 3.0 sees 3.6 and stays. In a bar split at beat 2, a hit on 1.5 already
        // plays the second chord.
        voicing = voiceLead(chord, voicing, lo, hi);
        const double dur = span(s, beat, beat + lenBeats);
        // Positions on the grid are in beats, so the strum time is converted: 9 ms at 140 bpm is
        // about 0.021 beats between notes.
        const double strumBeats = strumMs * 0.001 / s.secondsPerBeat();
        for (size_t k = 0; k < voicing.size(); ++k) {
            // Each note gets a slightly different strength so that chords don't sound mechanical,
            // and the last note of the voicing is lifted by a tenth to stand out.
            const double v =
                vel * (0.85 + 0.15 * s.rng().uniform()) * (k + 1 == voicing.size() ? 1.1 : 1.0);
            // Spreads a four-note voicing evenly around pan: offsets of -0.18, -0.06, 0.06 and
            // 0.18.
            const double spread = (static_cast<double>(k) - 1.5) * 0.12;
            s.place(voice(midiToHz(voicing[k]), v, dur), beat + static_cast<double>(k) * strumBeats,
                    gain, pan + spread, send, 4.0);
        }
    }
};

// Sustained pad chords, one every `every` bars, voice-led across the span.
void padChords(Song& s, int fromBar, int toBar, int every, int lo, int hi, double vel, double gain,
               double send) {
    // One Comper serves the whole span. The chord is chosen once per pad, so a change inside the
    // held stretch isn't followed: with every at 2, the second bar's chord has no pad of its own.
    // Stopping 0.2 beats early leaves room before the next one, 7.8 beats of sound out of 8.
    Comper voices{lo, hi, {}};
    for (int bar = fromBar; bar < toBar; bar += every) {
        voices.hit(
            s, [](double hz, double v, double dur) { return pad(hz, v, dur); }, bar * 4.0,
            every * 4.0 - 0.2, vel, gain, 0.0, send);
    }
}

// Four to the bar: roots on chord changes, chord tones between, and a
// chromatic or dominant approach into every new root.
void walkingBass(Song& s, int fromBar, int toBar, double vel, double gain, bool twoFeel = false) {
    // The line is built one note at a time, each pitch chosen relative to prev. Every call starts
    // again from pitch 40, so a second call for later bars doesn't continue from the last note of
    // the first.
    Rng& rng = s.rng();
    int prev = 40;
    const double step = twoFeel ? 2.0 : 1.0;
    for (double b = fromBar * 4.0; b < toBar * 4.0; b += step) {
        const Chord& c = s.chordAt(b);
        // The chord under the following note. The branch below compares addresses, not names, so
        // it asks whether the next step falls in a different entry of the chord grid.
        const Chord& next = s.chordAt(b + step);
        int p;
        if (startsChord(s, b)) {
            // Takes the root closest to the last note, then folds it into the bass range. From 49
            // the nearest pitch of class 4 is 52, which folds down to 40.
            p = intoRange(nearestPitch(c.root, prev), 31, 50);
        } else if (&next != &c) {
            // Half step above, half step below, or the dominant: whichever of
            // them does not just repeat the last note.
            const int target = intoRange(nearestPitch(next.root, prev), 31, 50);
            // Mostly the nearest of them, so the line keeps walking rather than leaping.
            int options[] = {target + 1, target - 1, intoRange(target + 7, 30, 51)};
            // Sorted by distance from the last note, so the smallest move comes first.
            std::sort(std::begin(options), std::end(options),
                      [prev](int x, int y) { return std::abs(x - prev) < std::abs(y - prev); });
            // Now and then the second nearest goes first, which keeps approaches from becoming
            // predictable.
            if (rng.chance(0.3)) std::swap(options[0], options[1]);
            p = options[0];
            // The three candidates always differ from one another, so at least one isn't prev.
            // With prev 42 and target 43 they are 42, 44 and 50; 42 would repeat, so 44 is played
            // whether or not the swap happened.
            for (int option : options) {
                if (option != prev) {
                    p = option;
                    break;
                }
            }
        } else {
            // Walk toward the next root, by arpeggio or by scale step.
            const int target = nearestPitch(s.chordAt(c.start + c.beats).root, prev);
            // Heads for the next root; if the line is already on it, a coin toss picks the
            // direction.
            int dir = target > prev ? 1 : target < prev ? -1 : (rng.chance(0.5) ? 1 : -1);
            // Turns round when three semitones that way would leave 31 to 50: from 48, going up
            // would reach 51, so the line goes down.
            if (prev + dir * 3 > 50 || prev + dir * 3 < 31) dir = -dir;
            const bool arpeggio = rng.chance(0.6);
            p = prev;
            // Tries one semitone after another and stops at the first pitch that fitToChord leaves
            // unchanged, meaning it already belongs to the chord or, for a scale step, to the
            // chord's scale. If none of the seven fits, the last note is repeated.
            for (int k = 1; k < 8 && p == prev; ++k) {
                if (fitToChord(prev + dir * k, c, arpeggio) == prev + dir * k) p = prev + dir * k;
            }
        }
        // Beats one and three are stronger. In two-feel the step is two beats, so every note falls
        // on one of them.
        const bool accent = std::fmod(b, 2.0) == 0.0;
        const double v = vel * (accent ? 1.0 : 0.9) * rng.range(0.92, 1.05);
        s.place(bass(midiToHz(p), v, span(s, b, b + step) * 0.92, rng), b, gain, 0.0, 0.08, 5.0);
        if (!twoFeel && rng.chance(0.07)) {
            // A ghosted skip note on the swung upbeat.
            s.place(bass(midiToHz(p), v * 0.45, span(s, b + 0.5, b + 1.0) * 0.6, rng), b + 0.5,
                    gain, 0.0, 0.08);
        }
        prev = p;
    }
}

// The ride carries the pattern with its strongest strokes on two and four, where the foot hi-hat
// also closes.
void swingRide(Song& s, int fromBar, int toBar, double vel, double gain) {
    Rng& rng = s.rng();
    for (int bar = fromBar; bar < toBar; ++bar) {
        const double b = bar * 4.0;
        const double pattern[][2] = {{0, 0.8}, {1, 1.0}, {1.5, 0.6},
                                     {2, 0.8}, {3, 1.0}, {3.5, 0.6}};
        for (const auto& hit : pattern) {
            s.place(ride(vel * hit[1] * rng.range(0.85, 1.05), rng), b + hit[0], gain, 0.25, 0.15,
                    3.0);
        }
        // Foot hi-hat on two and four.
        s.place(hat(vel * 0.5, false, rng), b + 1, gain, -0.3, 0.05, 2.0);
        s.place(hat(vel * 0.5, false, rng), b + 3, gain, -0.3, 0.05, 2.0);
        // A very soft kick on all four beats, felt under the bass more than heard.
        for (int beat = 0; beat < 4; ++beat)
            s.place(kick(vel * 0.22), b + beat, gain, 0.0, 0.0, 2.0);
        // Occasional quiet snare strokes on the off-beats, on average about one every two bars.
        for (int beat = 0; beat < 4; ++beat) {
            if (rng.chance(0.14))
                s.place(snare(vel * rng.range(0.12, 0.25), rng), b + beat + 0.5, gain, -0.1, 0.12,
                        3.0);
        }
    }
}

// Brushes: a continuous stir, taps on two and four, light feathered kick.
void brushes(Song& s, int fromBar, int toBar, double vel, double gain) {
    Rng& rng = s.rng();
    for (int bar = fromBar; bar < toBar; ++bar) {
        const double b = bar * 4.0;
        for (int half = 0; half < 2; ++half) {
            // Each stir lasts two swung beats, so the next begins as it ends, and the sides
            // alternate left and right like a circling hand.
            const double at = b + half * 2.0;
            s.place(brushSwish(vel * 0.7, span(s, at, at + 2.0), rng), at, gain,
                    half == 0 ? -0.35 : 0.35, 0.2);
        }
        s.place(brushTap(vel, rng), b + 1, gain, 0.1, 0.2, 3.0);
        s.place(brushTap(vel, rng), b + 3, gain, 0.1, 0.2, 3.0);
        s.place(brushTap(vel * 0.4, rng), b + 1.5, gain, -0.1, 0.2, 3.0);
        s.place(brushTap(vel * 0.4, rng), b + 3.5, gain, -0.1, 0.2, 3.0);
        s.place(hat(vel * 0.35, false, rng), b + 1, gain, -0.3, 0.05, 2.0);
        s.place(hat(vel * 0.35, false, rng), b + 3, gain, -0.3, 0.05, 2.0);
        s.place(kick(vel * 0.3), b, gain, 0.0, 0.0, 2.0);
        // A second soft kick in about half the bars keeps the pattern from repeating exactly.
        if (rng.chance(0.5)) s.place(kick(vel * 0.2), b + 2.5, gain, 0.0, 0.0, 2.0);
    }
}

// A short snare and kick figure on the last two beats of a bar.
void jazzFill(Song& s, int bar, double vel, double gain) {
    // The first three strokes vary in strength and lead to a firm snare and kick on 3.5, which
    // pushes into the next bar. It is laid over whatever drums already play in that bar.
    Rng& rng = s.rng();
    const double b = bar * 4.0;
    for (double t : {2.0, 2.5, 3.0})
        s.place(snare(vel * rng.range(0.4, 0.6), rng), b + t, gain, -0.1, 0.15, 3.0);
    s.place(snare(vel * 0.8, rng), b + 3.5, gain, -0.1, 0.15);
    s.place(kick(vel * 0.7), b + 3.5, gain, 0.0, 0.0);
}

// Charleston and its cousins; each bar picks one.
const std::vector<std::vector<double>>& swingCompPatterns() {
    // Hit positions in beats from the start of the bar. Order matters: swingComp draws from the
    // whole list, while the solo comping in midnightFelt uses just the first four.
    static const std::vector<std::vector<double>> patterns = {
        {0.0, 1.5}, {1.5, 3.0}, {0.0, 2.0, 3.5}, {1.0, 2.5}, {0.5, 2.0}, {0.0, 2.5},
    };
    return patterns;
}

// The Comper is passed by reference so that its last voicing survives from one section to the
// next. Patterns are drawn afresh for each bar.
void swingComp(Song& s, Comper& comp, const Voice& voice, int fromBar, int toBar, double vel,
               double gain, double pan) {
    Rng& rng = s.rng();
    for (int bar = fromBar; bar < toBar; ++bar) {
        const auto& pattern = swingCompPatterns()[static_cast<size_t>(
            rng.below(static_cast<int>(swingCompPatterns().size())))];
        for (double t : pattern) {
            // Hits on a whole beat are held longer, 0.9 beats, and off-beat ones are clipped to
            // 0.6.
            const double len = std::fmod(t, 1.0) == 0.0 ? 0.9 : 0.6;
            comp.hit(s, voice, bar * 4.0 + t, len, vel * rng.range(0.85, 1.0), gain, pan, 0.3);
        }
    }
}

Stereo goldenChipSwing() {
    // The bar count must agree with the chord list below: four parts of eight bars make 32 bars,
    // or 128 beats.
    Song s(120.0, 32, 0.64, 101);
    const std::vector<std::string> a = {"F6 D7", "Gm7 C7",    "Am7 D7", "Gm7 C7",
                                        "F7",    "Bb6 Bdim7", "Am7 D7", "Gm7 C7"};
    const std::vector<std::string> bridge = {"A7", "A7", "D7", "D7", "G7", "G7", "Gm7", "C7"};
    std::vector<std::string> bars;
    for (const auto* part : {&a, &a, &bridge, &a})
        bars.insert(bars.end(), part->begin(), part->end());
    s.setChords(bars);

    // Degree 0 is MIDI 65. With seven scale notes, degree 4 is 72 and degree 7 is the tonic an
    // octave up, 77, before fitting to the chord.
    const Key key{65, {0, 2, 4, 5, 7, 9, 11}};
    const Motif call = {{0.5, 0.5, 4}, {1, 0.5, 5},   {1.5, 1.0, 7, 0.9}, {2.5, 0.5, 9},
                        {3, 1.5, 8},   {4.5, 0.5, 7}, {5, 0.5, 5},        {5.5, 2.0, 6, 0.85}};
    const Motif answer = {{0, 1.5, 9, 0.9}, {1.5, 0.5, 8}, {2, 0.5, 7}, {2.5, 0.5, 6},  {3, 1, 5},
                          {4, 0.5, 4},      {4.5, 0.5, 5}, {5, 1, 7},   {6, 2, 4, 0.75}};
    const Motif cadence = {{0, 0.5, 2},      {0.5, 0.5, 4}, {1, 0.5, 5}, {1.5, 0.5, 6},
                           {2, 2.5, 7, 0.9}, {5.5, 0.5, 9}, {6, 0.5, 8}, {6.5, 1.0, 7}};
    // The second A answers the first a third higher and pushes the rhythm.
    const Motif pushed = {{0, 0.5, 4},        {0.5, 0.5, 5}, {1, 0.5, 7},
                          {1.5, 1.5, 9, 0.9}, {3, 0.5, 8},   {3.5, 0.5, 7},
                          {4.5, 0.5, 9},      {5, 0.5, 8},   {5.5, 1.5, 7}};
    std::vector<Note> melody;
    auto add = [&](const std::vector<Note>& n) { melody.insert(melody.end(), n.begin(), n.end()); };
    // The first and last A share one melody, starting at beats 0 and 96. Four phrases of eight
    // beats fill each section, the second one a scale degree higher.
    for (int section : {0, 24}) {
        const double at = section * 4.0;
        add(realise(s, key, call, at));
        add(realise(s, key, call, at + 8, 1));
        add(realise(s, key, answer, at + 16));
        add(realise(s, key, cadence, at + 24));
    }
    add(realise(s, key, pushed, 32.0, 2));
    add(realise(s, key, call, 40.0, 2));
    add(realise(s, key, answer, 48.0, 1));
    add(realise(s, key, cadence, 56.0));
    // A separate seed lets the solo be changed without disturbing the random choices of the rhythm
    // section.
    Rng solo(202);
    // Ends at beat 95, leaving a beat of breath before the head returns at 96.
    add(improvise(s, solo, 64.0, 95.0, 69, 88, 0.7));
    // The opening A is held back and the solo pushed forward; the other two sections keep their
    // written strength.
    dynamics(melody, 0.0, 32.0, 0.85);
    dynamics(melody, 64.0, 96.0, 1.15);
    playNotes(
        s, melody, [](double hz, double vel, double dur) { return vibes(hz, vel, dur); }, 0.5, 0.1,
        0.35);

    Comper comp{53, 72, {}};
    const Voice keys = [](double hz, double vel, double dur) { return epiano(hz, vel, dur); };
    // Half notes under the first A, then a note on every beat, so the rhythm picks up at bar 8.
    walkingBass(s, 0, 8, 0.9, 0.75, true);
    walkingBass(s, 8, 32, 0.9, 0.75);
    // The band builds through the A sections, peaks in the bridge and settles.
    const double lift[] = {0.85, 1.0, 1.2, 1.0};
    for (int section = 0; section < 4; ++section) {
        swingComp(s, comp, keys, section * 8, section * 8 + 8, 0.55 * lift[section], 0.16, -0.3);
        swingRide(s, section * 8, section * 8 + 8, 0.5 * lift[section], 0.55);
    }
    // The last bar of each eight-bar section.
    for (int bar : {7, 15, 23, 31}) jazzFill(s, bar, 0.5, 0.3);
    // A soft pad lifts the bridge.
    padChords(s, 16, 24, 2, 57, 76, 0.5, 0.08, 0.5);
    return s.master(0.6, 0.9, -17.0);
}

Stereo midnightFelt() {
    // The 16-bar form is played twice to fill 32 bars.
    Song s(100.0, 32, 0.62, 303);
    const std::vector<std::string> form = {
        "Cm7", "F7", "Bbmaj7", "Ebmaj7", "Am7b5", "D7alt", "Gm7",    "Gm7",
        "Cm7", "F7", "Bbmaj7", "Ebmaj7", "Am7b5", "D7alt", "Gm7 C7", "Am7b5 D7alt"};
    std::vector<std::string> bars = form;
    bars.insert(bars.end(), form.begin(), form.end());
    s.setChords(bars);

    const Key key{67, {0, 2, 3, 5, 7, 8, 10}};
    // Three pickups into a long note, sequenced down the cycle of fifths.
    const Motif phrase = {{0, 0.5, 3, 0.7},    {0.5, 0.5, 4, 0.7}, {1, 0.5, 5, 0.75},
                          {1.5, 2.5, 9, 0.85}, {4.5, 0.5, 8, 0.7}, {5, 0.5, 7, 0.7},
                          {5.5, 0.5, 6, 0.75}, {6, 2, 5, 0.8}};
    const Motif cadence = {{0, 1, 4, 0.8},   {1, 0.5, 2, 0.7},   {1.5, 0.5, 3, 0.7},
                           {2, 2.5, 0, 0.8}, {5, 0.5, 1, 0.6},   {5.5, 0.5, 2, 0.65},
                           {6, 0.5, 4, 0.7}, {6.5, 1.5, 6, 0.75}};
    const Motif turnaround = {{0, 0.5, 4},    {0.5, 0.5, 6}, {1, 1, 7, 0.85},   {2, 0.5, 6},
                              {2.5, 0.5, 4},  {3, 1, 3},     {4, 1.5, 2, 0.75}, {5.5, 0.5, 1},
                              {6, 1, 4, 0.7}, {7, 1, 5, 0.7}};
    std::vector<Note> melody;
    auto add = [&](const std::vector<Note>& n) { melody.insert(melody.end(), n.begin(), n.end()); };
    // The same eight-beat phrase steps down one scale degree at a time before the cadence; each
    // note is refitted to its new chord, so the copies aren't exact transpositions.
    add(realise(s, key, phrase, 0.0));
    add(realise(s, key, phrase, 8.0, -1));
    add(realise(s, key, phrase, 16.0, -2));
    add(realise(s, key, cadence, 24.0));
    add(realise(s, key, phrase, 32.0, 1));
    add(realise(s, key, phrase, 40.0));
    add(realise(s, key, phrase, 48.0, -1));
    add(realise(s, key, turnaround, 56.0));
    Rng solo(404);
    // The solo covers beats 64 to 110 and the head returns at 112. The same border appears as bars
    // 16 to 28 in the comping, brushes and fill below, so move them together.
    add(improvise(s, solo, 64.0, 110.0, 65, 86, 0.55));
    add(realise(s, key, phrase, 112.0, -2));
    add(realise(s, key, turnaround, 120.0));
    dynamics(melody, 0.0, 32.0, 0.85);
    dynamics(melody, 64.0, 112.0, 1.1);
    const Voice keys = [](double hz, double vel, double dur) { return epiano(hz, vel, dur); };
    playNotes(s, melody, keys, 0.42, 0.15, 0.3);

    // Left hand: long voicings under the head, sparser comping under the solo.
    Comper comp{50, 67, {}};
    Rng& rng = s.rng();
    for (int bar = 0; bar < 32; ++bar) {
        const bool underSolo = bar >= 16 && bar < 28;
        const double b = bar * 4.0;
        // A chord shorter than four beats marks a bar split between two chords; each half gets its
        // own hit so that neither chord is lost.
        if (s.chordAt(b).beats < 4.0) {
            comp.hit(s, keys, b, 1.8, 0.5, 0.2, -0.25, 0.3);
            comp.hit(s, keys, b + 2, 1.8, 0.5, 0.2, -0.25, 0.3);
        } else if (underSolo) {
            const auto& pattern = swingCompPatterns()[static_cast<size_t>(rng.below(4))];
            for (double t : pattern) comp.hit(s, keys, b + t, 0.8, 0.45, 0.2, -0.25, 0.3);
        } else {
            comp.hit(s, keys, b, 2.5, 0.5, 0.2, -0.25, 0.3);
            if (rng.chance(0.5)) comp.hit(s, keys, b + 2.5, 1.2, 0.4, 0.2, -0.25, 0.3);
        }
    }
    walkingBass(s, 0, 8, 0.9, 0.8, true);
    walkingBass(s, 8, 32, 0.9, 0.8);
    // Start and end bars of the sections, matched by index with lift. They must join without gaps
    // or overlaps, or the brushes drop out or double.
    const int sections[][2] = {{0, 8}, {8, 16}, {16, 28}, {28, 32}};
    const double lift[] = {0.8, 1.0, 1.15, 0.9};
    for (int k = 0; k < 4; ++k) brushes(s, sections[k][0], sections[k][1], 0.45 * lift[k], 0.55);
    // Fills lead into the solo and back out of it.
    for (int bar : {15, 27}) jazzFill(s, bar, 0.35, 0.3);
    return s.master(0.7, 1.0, -18.0);
}

Stereo riverCardBossa() {
    // A 4-bar intro and two 16-bar choruses make 36 bars, so the first chorus starts at beat 16
    // and the second at beat 80.
    Song s(140.0, 36, 0.5, 505);
    const std::vector<std::string> intro = {"Dm9", "Dm9", "Em7b5", "A7alt"};
    const std::vector<std::string> chorus = {"Dm9", "Dm9",   "Em7b5",  "A7alt",  "Dm9",   "Gm9",
                                             "C9",  "Fmaj7", "Bbmaj7", "Bbmaj7", "Em7b5", "A7alt",
                                             "Dm9", "G13",   "Em7b5",  "A7alt"};
    std::vector<std::string> bars = intro;
    bars.insert(bars.end(), chorus.begin(), chorus.end());
    bars.insert(bars.end(), chorus.begin(), chorus.end());
    s.setChords(bars);

    const Key key{74, {0, 2, 3, 5, 7, 8, 10}};
    const Motif sway = {{0, 1.5, 4, 0.85}, {1.5, 0.5, 3},    {2, 1, 2},          {3, 1, 4},
                        {4, 3, 6, 0.85},   {7, 0.5, 5, 0.7}, {7.5, 0.5, 4, 0.7}, {8, 2, 3, 0.8},
                        {10, 1, 2},        {11, 1, 1},       {12, 3.5, 0, 0.75}};
    const Motif lift = {{0, 1, 2, 0.8}, {1, 1, 4},  {2, 1.5, 7, 0.85}, {3.5, 0.5, 6}, {4, 2, 5},
                        {6, 1, 4},      {7, 1, 3},  {8, 1.5, 4, 0.85}, {9.5, 0.5, 3}, {10, 2, 2},
                        {12, 1, 1},     {13, 1, 2}, {14, 2, 4, 0.7}};
    std::vector<Note> melody;
    auto add = [&](const std::vector<Note>& n) { melody.insert(melody.end(), n.begin(), n.end()); };
    // Four phrases of 16 beats fill the first chorus. The gap from beat 80 to 112 is left for the
    // vibes solo, and the flute returns for the last 32 beats.
    add(realise(s, key, sway, 16.0));
    add(realise(s, key, sway, 32.0, 1));
    add(realise(s, key, lift, 48.0));
    add(realise(s, key, sway, 64.0, -1));
    add(realise(s, key, sway, 112.0));
    add(realise(s, key, lift, 128.0));
    dynamics(melody, 0.0, 32.0, 0.9);
    dynamics(melody, 112.0, 144.0, 1.1);
    // The voice lambda holds this generator by reference, so its state carries on from note to
    // note; it must stay alive while playNotes runs.
    Rng fluteRng(606);
    playNotes(
        s, melody,
        [&fluteRng](double hz, double vel, double dur) { return flute(hz, vel, dur, fluteRng); },
        0.34, 0.05, 0.4, 0.92);
    // The solo is played directly instead of joining melody, so it keeps its own instrument and
    // isn't touched by the dynamics above.
    Rng solo(707);
    playNotes(
        s, improvise(s, solo, 80.0, 111.0, 67, 86, 0.6),
        [](double hz, double vel, double dur) { return vibes(hz, vel, dur); }, 0.4, 0.05, 0.35);

    Comper comp{55, 71, {}};
    Rng guitarRng(808);
    const Voice nylon = [&guitarRng](double hz, double vel, double dur) {
        return guitar(hz, vel, dur, guitarRng);
    };
    // Two one-bar figures alternate into a two-bar pattern. The hit on 3.5 in the second takes the
    // chord of the bar that follows.
    const double patternA[] = {0.0, 1.5, 2.5};
    const double patternB[] = {0.5, 2.0, 3.5};
    for (int bar = 0; bar < 36; ++bar) {
        const double b = bar * 4.0;
        const double* pattern = bar % 2 == 0 ? patternA : patternB;
        for (int k = 0; k < 3; ++k)
            comp.hit(s, nylon, b + pattern[k], 0.8, 0.55, 0.3, -0.3, 0.25, 9.0);
    }
    Rng& rng = s.rng();
    for (int bar = 0; bar < 36; ++bar) {
        const double b = bar * 4.0;
        const Chord& c = s.chordAt(b);
        const int root = intoRange(c.root + 36, 34, 45);
        // The fifth is lowered to six semitones when the chord's third tone is 6, so the bass
        // agrees with a flat five. High roots drop the fifth an octave: root 38 gives 45, but root
        // 45 would give 52 and plays 40. The chord quality must be set and have at least three
        // tones.
        const int fifth = root + (c.quality->tones[2] == 6 ? 6 : 7) - (root + 7 > 50 ? 12 : 0);
        const double spb = span(s, 0, 1);
        // Long notes on one and three, each followed by a short, soft one just before the next
        // strong beat: root, root, fifth, fifth.
        s.place(bass(midiToHz(root), 0.9, spb * 1.4, rng), b, 0.75, 0.0, 0.05, 3.0);
        s.place(bass(midiToHz(root), 0.55, spb * 0.4, rng), b + 1.5, 0.75, 0.0, 0.05, 3.0);
        s.place(bass(midiToHz(fifth), 0.85, spb * 1.4, rng), b + 2, 0.75, 0.0, 0.05, 3.0);
        s.place(bass(midiToHz(fifth), 0.5, spb * 0.4, rng), b + 3.5, 0.75, 0.0, 0.05, 3.0);

        // Cross-stick clave over two bars, shaker eighths, soft kick with the bass.
        const std::vector<double> clave =
            bar % 2 == 0 ? std::vector<double>{0, 1.5, 3} : std::vector<double>{1, 2.5};
        for (double t : clave) s.place(rim(0.5, rng), b + t, 0.35, -0.2, 0.2, 2.0);
        for (int e = 0; e < 8; ++e) {
            // The off-beat eighths are the louder ones, which gives the shaker its forward lean.
            const double v = (e % 2 == 1 ? 0.5 : 0.3) * rng.range(0.85, 1.1);
            s.place(shaker(v, rng), b + e * 0.5, 0.45, 0.35, 0.1, 3.0);
        }
        for (double t : {0.0, 2.0}) s.place(kick(0.55), b + t, 0.45, 0.0, 0.0);
        for (double t : {1.5, 3.5}) s.place(kick(0.3), b + t, 0.45, 0.0, 0.0);
        // The hi-hat enters with the second chorus at bar 20, together with the pads below.
        if (bar >= 20) {
            s.place(hat(0.25, false, rng), b + 1, 0.3, -0.35, 0.05);
            s.place(hat(0.25, false, rng), b + 3, 0.3, -0.35, 0.05);
        }
    }
    padChords(s, 20, 36, 2, 57, 74, 0.4, 0.06, 0.6);
    return s.master(0.55, 0.8, -18.0);
}

Stereo slowRoll() {
    Song s(84.0, 24, 0.56, 909);
    const std::vector<std::string> loop = {"Am9", "Fmaj7#11", "Dm9", "E7sus E7alt"};
    const std::vector<std::string> bridge = {"Fmaj7", "G6",  "Em7",   "Am9",
                                             "Dm9",   "G13", "Cmaj7", "E7alt"};
    std::vector<std::string> bars;
    // Three passes of the four-bar loop, the eight-bar bridge and one more pass add up to 24 bars,
    // placing the bridge at beat 48 and the outro at beat 80.
    for (int k = 0; k < 3; ++k) bars.insert(bars.end(), loop.begin(), loop.end());
    bars.insert(bars.end(), bridge.begin(), bridge.end());
    bars.insert(bars.end(), loop.begin(), loop.end());
    s.setChords(bars);

    const Key key{69, {0, 2, 3, 5, 7, 8, 10}};
    const Motif motif = {{0.5, 0.5, 4, 0.7}, {1, 0.5, 7, 0.8},   {1.5, 1.5, 6, 0.75},
                         {3, 0.5, 4, 0.6},   {4.5, 0.5, 4, 0.7}, {5, 0.5, 8, 0.8},
                         {5.5, 2.0, 7, 0.7}};
    const Motif reply = {{0, 1, 9, 0.75},    {1, 0.5, 8},      {1.5, 0.5, 7},     {2, 2, 6, 0.7},
                         {4.5, 0.5, 4, 0.6}, {5, 0.5, 6, 0.7}, {5.5, 2.5, 4, 0.7}};
    std::vector<Note> melody;
    auto add = [&](const std::vector<Note>& n) { melody.insert(melody.end(), n.begin(), n.end()); };
    // The melody waits until beat 16, where the drums also enter. The bells rest for the first
    // half of the bridge and come back at beat 64.
    add(realise(s, key, motif, 16.0));
    add(realise(s, key, reply, 24.0));
    add(realise(s, key, motif, 32.0, 2));
    add(realise(s, key, reply, 40.0, 1));
    add(realise(s, key, motif, 64.0));
    add(realise(s, key, reply, 72.0, -1));
    // The extra 0.6 seconds on each note lets the bells ring over into the next.
    playNotes(
        s, melody, [](double hz, double vel, double dur) { return bell(hz, vel, dur + 0.6); }, 0.28,
        0.2, 0.5);
    // The vibes take the first half of the bridge, then echo the motif softly
    // in the outro.
    Rng solo(111);
    const Voice mallets = [](double hz, double vel, double dur) {
        return vibes(hz, vel * 0.8, dur);
    };
    playNotes(s, improvise(s, solo, 48.0, 63.0, 64, 81, 0.3), mallets, 0.3, -0.35, 0.45);
    playNotes(s, realise(s, key, motif, 80.0, -2), mallets, 0.22, -0.35, 0.5);

    const Voice keys = [](double hz, double vel, double dur) { return epiano(hz, vel, dur); };
    Comper comp{52, 70, {}};
    // Pads run through the whole piece, one per bar. In a split bar the pad holds the first chord
    // while the electric piano plays both.
    padChords(s, 0, 24, 1, 55, 76, 0.45, 0.09, 0.6);
    Rng& rng = s.rng();
    for (int bar = 0; bar < 24; ++bar) {
        const double b = bar * 4.0;
        if (s.chordAt(b).beats < 4.0) {
            comp.hit(s, keys, b, 1.8, 0.45, 0.22, -0.2, 0.35, 12.0);
            comp.hit(s, keys, b + 2, 1.8, 0.5, 0.22, -0.2, 0.35, 12.0);
        } else {
            comp.hit(s, keys, b, 2.2, 0.45, 0.22, -0.2, 0.35, 12.0);
            comp.hit(s, keys, b + 2.5, 1.2, 0.35, 0.22, -0.2, 0.35, 12.0);
        }
    }
    // One entry per bar, so it must grow with the song. Drums play in bars 4 to 21 and leave the
    // last two bars open before the loop returns to its quiet start.
    const bool drumsOn[24] = {false, false, false, false, true, true, true,  true,
                              true,  true,  true,  true,  true, true, true,  true,
                              true,  true,  true,  true,  true, true, false, false};
    for (int bar = 0; bar < 24; ++bar) {
        const double b = bar * 4.0;
        const Chord& c = s.chordAt(b);
        const int root = intoRange(c.root + 36, 33, 44);
        const double spb = span(s, 0, 1);
        if (bar >= 2) {
            s.place(bass(midiToHz(root), 0.9, spb * 1.6, rng), b, 0.8, 0.0, 0.03, 3.0);
            s.place(bass(midiToHz(root), 0.6, spb * 0.3, rng), b + 1.75, 0.8, 0.0, 0.03, 3.0);
            // Looks up the chord at the second bass note, because in a split bar it has already
            // changed.
            const Chord& half = s.chordAt(b + 2.5);
            // Even bars repeat the root, odd bars move a fifth up (43 is 36 plus 7) before
            // folding. Root class 9 gives 45 folded to 33 in an even bar, or 52 folded to 40 in an
            // odd one.
            const int second = bar % 2 == 0 ? intoRange(half.root + 36, 33, 44)
                                            : intoRange(half.root + 43, 36, 48);
            s.place(bass(midiToHz(second), 0.8, spb * 1.2, rng), b + 2.5, 0.8, 0.0, 0.03, 3.0);
        }
        // Sixteenth hats run through everything but the first bars.
        if (bar >= 2) {
            for (int k = 0; k < 16; ++k) {
                // Three levels mark the pulse: strongest on the beat, softer on the eighth
                // between, softest on the remaining sixteenths.
                const double v = (k % 4 == 0   ? 0.45
                                  : k % 2 == 0 ? 0.32
                                               : 0.2) *
                                 rng.range(0.8, 1.1);
                // An open hat on beat 3.5 of every second bar marks the end of the two-bar phrase.
                const bool open = k == 14 && bar % 2 == 1;
                s.place(hat(v, open, rng), b + k * 0.25, 0.45, 0.3, 0.05, 3.0);
            }
        }
        // This has to come after the bass and hats, which start at bar 2 and play on through the
        // outro without the drums.
        if (!drumsOn[bar]) continue;
        // The kick falls on the same three positions as the bass notes, so the two sound as one.
        for (double t : {0.0, 1.75, 2.5}) s.place(kick(t == 0.0 ? 0.9 : 0.7), b + t, 0.6, 0.0, 0.0);
        for (double t : {1.0, 3.0}) s.place(snare(0.55, rng), b + t, 0.4, -0.1, 0.3, 2.0);
        if (rng.chance(0.3)) s.place(snare(0.18, rng), b + 3.75, 0.4, -0.1, 0.3);
        if (bar % 4 == 3) s.place(rim(0.4, rng), b + 2.75, 0.3, 0.25, 0.2);
    }
    return s.master(0.75, 1.0, -18.0);
}

}  // namespace

// Must match the number of titles and the cases in renderTrack.
int trackCount() {
    return 4;
}

// The index must be from 0 to 3, and the titles follow the same order as the cases in renderTrack.
std::string trackTitle(int index) {
    static const char* const titles[] = {"Golden Chip Swing", "Midnight Felt", "River Card Bossa",
                                         "Slow Roll"};
    return titles[index];
}

// Each call composes and renders the piece from scratch with fixed seeds; nothing is cached. Index
// 3 is served by the default case.
Stereo renderTrack(int index) {
    switch (index) {
        case 0:
            return goldenChipSwing();
        case 1:
            return midnightFelt();
        case 2:
            return riverCardBossa();
        default:
            return slowRoll();
    }
}

}  // namespace synth
