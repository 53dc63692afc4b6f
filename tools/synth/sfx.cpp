#include "sfx.h"

#include <algorithm>
#include <functional>

#include "instruments.h"

namespace synth {
namespace {

Buffer silence(double seconds) {
    return Buffer(static_cast<size_t>(seconds * kSampleRate), 0.0f);
}

void addAt(Buffer& dst, const Buffer& src, double atSec, double gain) {
    mixInto(dst, src, secondsToSamples(atSec), static_cast<float>(gain));
}

// One clay chip striking another: a few stiff, fast-dying modes and a tick.
Buffer chipHit(Rng& rng, double vel, double pitch) {
    Buffer out = silence(0.07);
    struct Mode {
        double hz, decay, amp;
    };
    std::vector<Mode> modes;
    for (int k = 0; k < 4; ++k) {
        modes.push_back(
            {pitch * rng.range(2600.0, 6800.0), rng.range(0.006, 0.022), rng.range(0.4, 1.0)});
    }
    Svf tick;
    tick.set(5000.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double s = 0;
        for (const Mode& m : modes)
            s += m.amp * std::sin(kTwoPi * m.hz * t) * std::exp(-t / m.decay);
        tick.process(rng.noise());
        s += tick.band() * std::exp(-t / 0.0015) * 1.5;
        out[i] = static_cast<float>(s * vel * 0.4);
    }
    fadeEdges(out, 0.0002, 0.01);
    return out;
}

// A pile of chips: hits that bunch up and then settle.
void chipPile(Buffer& dst, Rng& rng, double at, int count, double spread, double vel) {
    for (int k = 0; k < count; ++k) {
        const double x = static_cast<double>(k) / std::max(1, count - 1);
        const double t = at + spread * std::pow(x, 1.6) + rng.range(0.0, 0.012);
        const double v = vel * (1.0 - 0.55 * x) * rng.range(0.6, 1.0);
        addAt(dst, chipHit(rng, v, rng.range(0.85, 1.2)), t, 1.0);
    }
}

// Filtered noise with a moving centre: slides, whooshes and pushes.
Buffer noiseSweep(Rng& rng, double seconds, double fromHz, double toHz, double q, double attack,
                  double decay) {
    Buffer out = silence(seconds);
    Svf band;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out.size());
        const double t = static_cast<double>(i) / kSampleRate;
        band.set(fromHz * std::pow(toHz / fromHz, x), q);
        band.process(rng.noise());
        out[i] = static_cast<float>(band.band() * attackDecay(t, attack, decay));
    }
    return out;
}

// A short bright click: a card edge flicking or a latch closing.
Buffer snap(Rng& rng, double hz, double decay) {
    Buffer out = silence(decay * 8 + 0.005);
    Svf ring;
    ring.set(hz, 3.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        ring.process(i < 30 ? rng.noise() * 2.0f : 0.0f);
        out[i] = static_cast<float>((ring.band() + (i < 30 ? rng.noise() * 0.3 : 0.0)) *
                                    std::exp(-t / decay));
    }
    return out;
}

// Knock on wood: a click exciting a few damped body modes.
Buffer knock(Rng& rng, double vel) {
    Buffer out = silence(0.18);
    const double modes[][3] = {
        {190.0, 0.045, 1.0}, {420.0, 0.03, 0.7}, {980.0, 0.012, 0.4}, {2100.0, 0.004, 0.3}};
    OnePole lp;
    lp.setLowpass(3000.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double s = 0;
        for (const auto& m : modes)
            s += m[2] * std::sin(kTwoPi * m[0] * t) * attackDecay(t, 0.0006, m[1]);
        s += lp.lowpass(rng.noise()) * std::exp(-t / 0.002) * 0.8;
        out[i] = static_cast<float>(s * vel);
    }
    fadeEdges(out, 0.0003, 0.02);
    return out;
}

// Mixes a short room onto a dry sound and appends its tail.
Buffer withRoom(const Buffer& dry, double room, double wet, double tailSec) {
    Buffer out = dry;
    out.resize(dry.size() + static_cast<size_t>(tailSec * kSampleRate), 0.0f);
    Reverb reverb(room, 0.5);
    for (size_t i = 0; i < out.size(); ++i) {
        float l, r;
        reverb.process(i < dry.size() ? dry[i] : 0.0f, l, r);
        out[i] += static_cast<float>(0.5 * (l + r) * wet);
    }
    return out;
}

struct Sweep {
    double seconds, fromHz, toHz, q, attack, decay, gain;
};

// A filtered-noise movement that ends in a short accent: slides, tosses, flips.
Buffer motionThen(uint64_t seed, double total, const Sweep& sweep,
                  const std::function<Buffer(Rng&)>& accent, double accentAt, double accentGain) {
    Rng rng(seed);
    Buffer out = silence(total);
    addAt(out,
          noiseSweep(rng, sweep.seconds, sweep.fromHz, sweep.toHz, sweep.q, sweep.attack,
                     sweep.decay),
          0.0, sweep.gain);
    addAt(out, accent(rng), accentAt, accentGain);
    return out;
}

Buffer shuffleSound() {
    Rng rng(11);
    Buffer out = silence(0.82);
    // Riffle: card corners slapping past the thumb, fast in the middle.
    double t = 0.02;
    while (t < 0.62) {
        const double x = t / 0.62;
        addAt(out, snap(rng, rng.range(2500.0, 4200.0), 0.0018), t,
              rng.range(0.35, 0.7) * (0.6 + 0.4 * std::sin(kPi * x)));
        t += 0.006 + 0.012 * std::pow(std::fabs(x - 0.5) * 2.0, 2.0) + rng.range(0.0, 0.003);
    }
    addAt(out, noiseSweep(rng, 0.6, 1800.0, 3500.0, 0.6, 0.05, 0.3), 0.02, 0.25);
    // The halves squared up: a soft "brrrp" and a tap on the table.
    addAt(out, noiseSweep(rng, 0.14, 1500.0, 900.0, 0.8, 0.01, 0.05), 0.64, 0.35);
    addAt(out, knock(rng, 0.35), 0.72, 1.0);
    return out;
}

Buffer cardSound() {
    return motionThen(
        12, 0.16, {0.12, 4500.0, 2200.0, 0.7, 0.008, 0.05, 1.0},
        [](Rng& rng) { return snap(rng, 1800.0, 0.004); }, 0.105, 0.6);
}

Buffer chipsSound() {
    Rng rng(13);
    Buffer out = silence(0.75);
    chipPile(out, rng, 0.005, 14, 0.45, 1.0);
    addAt(out, noiseSweep(rng, 0.3, 1200.0, 2500.0, 0.6, 0.02, 0.1), 0.0, 0.15);
    return out;
}

Buffer winSound() {
    Rng rng(14);
    Buffer out = silence(1.55);
    // A rising major arpeggio answered by a held sixth chord.
    const double notes[][2] = {{72, 0.0}, {76, 0.09}, {79, 0.18}, {84, 0.27}};
    for (const auto& n : notes) addAt(out, vibes(midiToHz(n[0]), 0.8, 0.25), n[1], 0.5);
    for (double p : {79.0, 84.0, 88.0, 93.0}) addAt(out, bell(midiToHz(p), 0.6, 0.5), 0.42, 0.22);
    for (double p : {72.0, 76.0, 81.0}) addAt(out, vibes(midiToHz(p), 0.7, 0.6), 0.42, 0.35);
    chipPile(out, rng, 0.05, 10, 0.55, 0.9);
    return withRoom(out, 0.5, 0.6, 0.0);
}

Buffer checkSound() {
    Rng rng(15);
    Buffer out = silence(0.34);
    addAt(out, knock(rng, 1.0), 0.0, 1.0);
    addAt(out, knock(rng, 0.85), 0.13, 1.0);
    return out;
}

Buffer betSound() {
    Rng rng(16);
    Buffer out = silence(0.4);
    // A short stack set down chip by chip.
    const double times[] = {0.0, 0.07, 0.12, 0.2};
    for (double t : times)
        addAt(out, chipHit(rng, rng.range(0.7, 1.0), rng.range(0.9, 1.1)), t, 1.0);
    addAt(out, noiseSweep(rng, 0.08, 900.0, 600.0, 0.7, 0.005, 0.02), 0.0, 0.3);
    return out;
}

Buffer allInSound() {
    Rng rng(17);
    Buffer out = silence(1.5);
    addAt(out, noiseSweep(rng, 0.6, 700.0, 2500.0, 0.5, 0.15, 0.3), 0.0, 0.35);
    chipPile(out, rng, 0.08, 30, 0.7, 1.0);
    // The accent: a low boom under a brassy minor stab.
    Buffer boom = silence(1.0);
    double phase = 0;
    for (size_t i = 0; i < boom.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += kTwoPi * (42.0 + 60.0 * std::exp(-t / 0.08)) / kSampleRate;
        boom[i] = static_cast<float>(std::sin(phase) * attackDecay(t, 0.003, 0.35));
    }
    addAt(out, boom, 0.18, 0.9);
    for (double p : {45.0, 52.0, 57.0, 60.0, 64.0})
        addAt(out, pad(midiToHz(p), 1.0, 0.35), 0.18, 0.45);
    return withRoom(out, 0.6, 0.7, 0.0);
}

Buffer foldSound() {
    return motionThen(
        18, 0.36, {0.3, 3000.0, 900.0, 0.6, 0.08, 0.09, 1.0},
        [](Rng& rng) { return knock(rng, 0.15); }, 0.26, 1.0);
}

Buffer flipSound() {
    return motionThen(
        19, 0.13, {0.05, 2500.0, 6000.0, 0.8, 0.01, 0.02, 0.6},
        [](Rng& rng) { return snap(rng, 3200.0, 0.006); }, 0.045, 1.0);
}

Buffer sliderSound() {
    Buffer out = silence(0.04);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = static_cast<float>(std::sin(kTwoPi * 2200.0 * t) * attackDecay(t, 0.0008, 0.006));
    }
    return out;
}

Buffer achievementSound() {
    Buffer out = silence(1.7);
    // A pentatonic run into a sparkle high above.
    const double run[] = {79, 83, 86, 91, 95};
    for (size_t k = 0; k < 5; ++k)
        addAt(out, bell(midiToHz(run[k]), 0.7, 0.7), 0.07 * static_cast<double>(k), 0.35);
    for (double p : {91.0, 95.0, 98.0, 103.0}) addAt(out, bell(midiToHz(p), 0.5, 0.9), 0.4, 0.18);
    for (double p : {67.0, 71.0, 74.0}) addAt(out, vibes(midiToHz(p), 0.6, 0.8), 0.35, 0.3);
    return withRoom(out, 0.65, 0.8, 0.0);
}

Buffer buySound() {
    Rng rng(20);
    Buffer out = silence(1.05);
    // Drawer clunk, then the "ching" and a few coins.
    addAt(out, knock(rng, 0.7), 0.0, 1.0);
    addAt(out, noiseSweep(rng, 0.12, 600.0, 300.0, 0.8, 0.005, 0.04), 0.0, 0.5);
    addAt(out, snap(rng, 2500.0, 0.004), 0.08, 0.6);
    // The register bell: inharmonic partials in close pairs that beat.
    const double partials[][3] = {{2350.0, 0.45, 1.0},
                                  {2356.0, 0.45, 0.8},
                                  {3960.0, 0.3, 0.6},
                                  {5380.0, 0.2, 0.4},
                                  {6910.0, 0.12, 0.3}};
    addAt(out,
          synthesise(0.9,
                     [&](size_t, double t) {
                         double s = 0;
                         for (const auto& p : partials)
                             s += p[2] * std::sin(kTwoPi * p[0] * t) * attackDecay(t, 0.0008, p[1]);
                         return s;
                     }),
          0.12, 0.18);
    for (int k = 0; k < 5; ++k)
        addAt(out, chipHit(rng, 0.6, 1.4), 0.22 + 0.06 * k + rng.range(0, 0.02), 0.8);
    return out;
}

Buffer clickSound() {
    Rng rng(21);
    Buffer out = silence(0.05);
    OnePole lp;
    lp.setLowpass(4000.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double body = std::sin(kTwoPi * 1250.0 * t) * attackDecay(t, 0.0005, 0.005);
        out[i] = static_cast<float>(body + lp.lowpass(rng.noise()) * std::exp(-t / 0.0015) * 0.5);
    }
    return out;
}

}  // namespace

std::vector<SoundEffect> renderSoundEffects() {
    struct Entry {
        const char* name;
        Buffer (*render)();
        double loudDb;   // loudest 25 ms stretch; quieter for the small interface ticks
        double seconds;  // longest allowed; ringing tails fade out before it
    };
    const Entry entries[] = {
        {"shuffle", shuffleSound, -15, 0.82},
        {"card", cardSound, -15, 0.16},
        {"chips", chipsSound, -14, 0.7},
        {"win", winSound, -13, 1.5},
        {"check", checkSound, -14, 0.34},
        {"bet", betSound, -14, 0.4},
        {"allin", allInSound, -12, 1.6},
        {"fold", foldSound, -17, 0.36},
        {"flip", flipSound, -15, 0.13},
        {"slider", sliderSound, -21, 0.04},
        {"achievement", achievementSound, -13, 1.8},
        {"buy", buySound, -14, 1.05},
        {"click", clickSound, -20, 0.05},
    };
    std::vector<SoundEffect> out;
    for (const Entry& e : entries) {
        Buffer b = e.render();
        const size_t limit = static_cast<size_t>(e.seconds * kSampleRate);
        if (b.size() > limit) {
            // A smooth fade over the last quarter instead of a cut.
            b.resize(limit);
            const size_t fade = limit / 4;
            for (size_t i = 0; i < fade; ++i) {
                b[limit - fade + i] *= static_cast<float>(
                    0.5 + 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(fade)));
            }
        }
        // A short DC blocker keeps noise bursts centred.
        OnePole dc;
        dc.setLowpass(20.0);
        for (float& s : b) s = dc.highpass(s);
        // Level by the loudest short stretch, as the ear judges, but never past
        // a peak of -1 dBFS.
        const size_t window = kSampleRate / 40;
        double loudest = 0;
        for (size_t start = 0; start + window <= b.size(); start += window / 2) {
            double sum = 0;
            for (size_t i = start; i < start + window; ++i) sum += static_cast<double>(b[i]) * b[i];
            loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
        }
        // Clicky sounds may drive their first transients up to 6 dB into a soft
        // clipper, which keeps them level with the rest without a hard edge.
        const float p = peak(b);
        if (p > 0 && loudest > 0) {
            const double ceiling = 0.89;
            scale(b, static_cast<float>(std::min(dbToGain(e.loudDb) / loudest, 2.0 * ceiling / p)));
            for (float& s : b) s = static_cast<float>(ceiling * std::tanh(s / ceiling));
        }
        fadeEdges(b, 0.001, std::min(0.02, static_cast<double>(b.size()) / kSampleRate * 0.2));
        out.push_back({e.name, std::move(b)});
    }
    return out;
}

}  // namespace synth
