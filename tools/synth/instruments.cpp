/*
 * Renders single notes and drum hits as mono buffers. Most voices pass a per-sample lambda to
 * synthesise, which calls it in time order; the lambdas rely on that because they keep oscillator
 * phases, filters and noise in captured variables. Every instrument but brushSwish then ramps its
 * edges through faded to avoid clicks. Where a caller's Rng is passed in, rendering advances it,
 * so the order of calls affects later notes that share it.
 */
#include "instruments.h"

#include <algorithm>
#include <array>

namespace synth {
namespace {

// Gain after the key is released: 1 while held, then an exponential fade.
double releaseGain(double t, double dur, double release) {
    // release is a time constant. Callers render about six of them after dur, by which point the
    // gain is e^-6, or about 0.0025.
    return t < dur ? 1.0 : std::exp(-(t - dur) / release);
}

// PolyBLEP residual that removes most of a naive saw's aliasing.
double polyBlep(double phase, double inc) {
    // phase lies in [0, 1) and inc is its advance per sample, so only the samples next to the wrap
    // are corrected. At phase 0 the naive saw is -1 and the residual is -1; subtracting gives 0,
    // the middle of the jump.
    if (phase < inc) {
        const double x = phase / inc;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - inc) {
        const double x = (phase - 1.0) / inc;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

Buffer faded(Buffer b, double fadeIn, double fadeOut) {
    fadeEdges(b, fadeIn, fadeOut);
    return b;
}

// Plucked string with a tuned fractional delay. t60 and releaseT60 are the
// ring times while held and after release.
Buffer pluckString(double hz, double vel, double dur, double t60, double releaseT60,
                   double brightness, double tail, Rng& rng) {
    // At 100 Hz the period is 441 samples, so delay is 440.5: the line holds 440 and the allpass
    // supplies the other 0.5, with a coefficient of 0.5 / 1.5 = 0.333. Without that fraction, high
    // notes would be audibly out of tune.
    const double delay = kSampleRate / hz - 0.5;  // the averaging filter adds half a sample
    const int n = std::max(2, static_cast<int>(delay));
    const double frac = delay - n;
    const double apCoef = (1.0 - frac) / (1.0 + frac);
    std::vector<double> line(static_cast<size_t>(n));
    OnePole shape;
    // Harder and brighter plucks let more treble into the initial noise: at full velocity a
    // brightness of 0.25 gives 1550 Hz and 0.6 gives 3300 Hz.
    shape.setLowpass(300.0 + brightness * vel * 5000.0);
    double mean = 0;
    for (double& s : line) {
        s = shape.lowpass(rng.noise());
        mean += s;
    }
    // The averaging filter passes a constant offset unchanged, so a leftover mean would linger in
    // the loop. Removing it and then scaling the peak to 1 leaves the loudness to vel; the zero
    // check avoids dividing a silent line.
    mean /= n;
    double p = 0;
    for (double& s : line) {
        s -= mean;
        p = std::max(p, std::fabs(s));
    }
    for (double& s : line) s /= (p > 0 ? p : 1.0);
    // The loop comes round hz times a second, so this per-pass gain multiplies up to 0.001 (-60
    // dB) after t60 seconds. At 100 Hz and 1.6 s that is 160 passes at about 0.958 each.
    const double gHeld = std::pow(0.001, 1.0 / (hz * t60));
    const double gReleased = std::pow(0.001, 1.0 / (hz * releaseT60));
    double prev = 0, apX = 0, apY = 0;
    size_t pos = 0;
    return synthesise(dur + tail, [&](size_t, double t) {
        // The oldest sample is read before its slot is overwritten with the filtered value that
        // will be heard one period later. Velocity scales just the output, so it does not build up
        // in the loop.
        const double y = line[pos];
        const double avg = 0.5 * (y + prev) * (t < dur ? gHeld : gReleased);
        prev = y;
        // First-order allpass: it delays by the fractional part without changing the level, so the
        // ring time stays set by the gains above.
        const double ap = apCoef * avg + apX - apCoef * apY;
        apX = avg;
        apY = ap;
        line[pos] = ap;
        pos = (pos + 1) % line.size();
        return y * vel;
    });
}

// Six detuned square waves: the inharmonic metal body of hats and cymbals.
double metal(double t, double base) {
    static const std::array<double, 6> ratios = {1.0, 1.4826, 1.8003, 2.5459, 2.6304, 3.8966};
    double s = 0;
    // Taking just the sign of each sine gives a square wave; dividing the sum by six keeps the
    // result in -1..1.
    for (double r : ratios) s += std::sin(kTwoPi * base * r * t) > 0 ? 1.0 : -1.0;
    return s / 6.0;
}

}  // namespace

Buffer epiano(double hz, double vel, double dur) {
    const double release = 0.12;
    // Higher notes die sooner: 2.2 s at 220 Hz, 1.1 s at 880 Hz, within limits of 0.6 and 4 s.
    const double decay = std::clamp(2.2 * std::sqrt(220.0 / hz), 0.6, 4.0);
    const double w = kTwoPi * hz;
    return faded(synthesise(dur + release * 6,
                            [&](size_t, double t) {
                                // The modulation index sets the brightness. At full velocity it
                                // starts at 1.77 and settles towards 0.12, so the tone mellows as
                                // it rings.
                                const double index = (0.25 + 1.4 * vel) * std::exp(-t / 0.4) + 0.12;
                                const double mod = std::sin(w * t) * index;
                                const double tine =
                                    std::sin(w * 13.0 * t) * std::exp(-t / 0.015) * 0.9 * vel;
                                const double body = std::sin(w * t + mod + tine);
                                const double bark = 0.18 * vel * std::sin(w * 2.0 * t + 0.5 * mod) *
                                                    std::exp(-t / 0.3);
                                const double env =
                                    attackDecay(t, 0.002, decay) * releaseGain(t, dur, release);
                                // Soft notes keep at least 0.35 of this gain; velocity therefore
                                // shapes timbre as much as level.
                                return (body + bark) * env * (0.35 + 0.65 * vel);
                            }),
                 0.0, 0.02);
}

Buffer bass(double hz, double vel, double dur, Rng& rng) {
    // The string already includes vel and its own release, so only the sine body gets them below.
    // Its 0.5 s tail matches the length rendered here, and the index clamp guards against reading
    // past the end.
    const Buffer string = pluckString(hz, vel, dur, 1.6, 0.08, 0.25, 0.5, rng);
    OnePole tone;
    tone.setLowpass(1100.0);
    return faded(synthesise(dur + 0.5,
                            [&](size_t i, double t) {
                                const double body = std::sin(kTwoPi * hz * t) *
                                                    attackDecay(t, 0.006, 0.9) *
                                                    releaseGain(t, dur, 0.06) * vel;
                                return tone.lowpass(static_cast<float>(
                                    0.6 * string[std::min(i, string.size() - 1)] + 0.7 * body));
                            }),
                 0.002, 0.02);
}

Buffer guitar(double hz, double vel, double dur, Rng& rng) {
    Buffer out = pluckString(hz, vel, dur, 2.5, 0.18, 0.6, 0.8, rng);
    OnePole tone;
    // The filter runs over the finished string, outside the feedback loop, so it darkens the tone
    // without shortening the ring.
    tone.setLowpass(3800.0);
    for (float& s : out) s = tone.lowpass(s);
    return faded(std::move(out), 0.001, 0.03);
}

Buffer vibes(double hz, double vel, double dur) {
    const double release = 0.35;
    const std::array<double, 3> ratio = {1.0, 3.984, 10.18};
    // The upper partials scale with vel here and again in the final product, so soft strokes sound
    // purer as well as quieter.
    const std::array<double, 3> amp = {1.0, 0.3 * vel, 0.1 * vel};
    const std::array<double, 3> decay = {3.0, 0.7, 0.15};
    return faded(synthesise(dur + release * 6,
                            [&](size_t, double t) {
                                double s = 0;
                                for (size_t k = 0; k < ratio.size(); ++k) {
                                    // Partials near the Nyquist limit of 22050 Hz are dropped: at
                                    // 2000 Hz the third would lie at 20360 Hz and is skipped.
                                    if (hz * ratio[k] > 18000) continue;
                                    s += amp[k] * std::sin(kTwoPi * hz * ratio[k] * t) *
                                         attackDecay(t, 0.0015, decay[k]);
                                }
                                // Swings the level between 0.78 and 1.0, 5.2 times a second.
                                const double tremolo =
                                    1.0 - 0.22 * (0.5 + 0.5 * std::sin(kTwoPi * 5.2 * t));
                                return s * tremolo * releaseGain(t, dur, release) * vel;
                            }),
                 0.0, 0.02);
}

Buffer pad(double hz, double vel, double dur) {
    const double attack = 0.6, release = 1.2;
    const std::array<double, 3> detune = {0.996, 1.0, 1.0045};
    // Staggered starting phases keep the three saws from jumping together at the onset.
    std::array<double, 3> phase = {0.0, 0.33, 0.71};
    Svf lp;
    lp.set(900.0 + 900.0 * vel, 0.7);
    return faded(synthesise(dur + release * 5,
                            [&](size_t, double t) {
                                double s = 0;
                                for (size_t k = 0; k < phase.size(); ++k) {
                                    const double inc = hz * detune[k] / kSampleRate;
                                    s += (2.0 * phase[k] - 1.0) - polyBlep(phase[k], inc);
                                    phase[k] += inc;
                                    if (phase[k] >= 1.0) phase[k] -= 1.0;
                                }
                                lp.process(static_cast<float>(s / 3.0));
                                // The swell and the release are independent factors, so a note
                                // held for less than 0.6 s goes on swelling while it fades.
                                return lp.low() * std::min(1.0, t / attack) *
                                       releaseGain(t, dur, release) * vel;
                            }),
                 0.0, 0.05);
}

Buffer flute(double hz, double vel, double dur, Rng& rng) {
    const double release = 0.12;
    Svf breath;
    // The breath noise is centred an octave above the note, so it follows the pitch.
    breath.set(hz * 2.0, 2.0);
    double phase = 0;
    return faded(
        synthesise(
            dur + release * 6,
            [&](size_t, double t) {
                // No vibrato for the first 0.3 s; the depth then grows to 0.4 percent, about 7
                // cents, at 0.7 s.
                const double vibDepth = 0.004 * std::clamp((t - 0.3) / 0.4, 0.0, 1.0);
                // The phase is accumulated because the frequency varies; multiplying a changing
                // frequency by t would bend the pitch more and more as t grows.
                phase += kTwoPi * hz * (1.0 + vibDepth * std::sin(kTwoPi * 5.0 * t)) / kSampleRate;
                const double tone =
                    std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase);
                breath.process(rng.noise());
                const double chiff = 0.35 * std::exp(-t / 0.04);
                const double env = std::min(1.0, t / 0.05) * releaseGain(t, dur, release);
                return (tone * (1.0 - 0.3 * std::exp(-t / 0.06)) + breath.band() * (0.25 + chiff)) *
                       env * vel;
            }),
        0.0, 0.02);
}

Buffer bell(double hz, double vel, double dur) {
    // dur acts as the ring time here, not as a key hold, and there is no release stage. A dur of
    // 0.1 still gives a 0.4 s decay and a 1.6 s buffer.
    const double decay = std::max(0.4, dur);
    const double w = kTwoPi * hz;
    return faded(synthesise(decay * 4,
                            [&](size_t, double t) {
                                const double index = 2.2 * vel * std::exp(-t / (decay * 0.3)) + 0.2;
                                const double s =
                                    std::sin(w * t + index * std::sin(w * 3.5 * t)) +
                                    0.3 * std::sin(w * 2.0 * t) * std::exp(-t / (decay * 0.5));
                                return s * attackDecay(t, 0.001, decay) * vel;
                            }),
                 0.0, 0.02);
}

Buffer kick(double vel) {
    double phase = 0;
    OnePole click;
    click.setLowpass(2500.0);
    // A fixed seed gives every kick the same click and leaves callers' generators untouched.
    Rng rng(7);
    return faded(
        synthesise(0.5,
                   [&](size_t, double t) {
                       // The pitch drops from 128 Hz towards 48 Hz with a 35 ms time constant,
                       // which gives the thump.
                       phase += kTwoPi * (48.0 + 80.0 * std::exp(-t / 0.035)) / kSampleRate;
                       const double body = std::sin(phase) * attackDecay(t, 0.001, 0.22);
                       const double tick = click.lowpass(rng.noise()) * std::exp(-t / 0.004) * 0.6;
                       return (body + tick) * vel;
                   }),
        0.0005, 0.05);
}

Buffer brushTap(double vel, Rng& rng) {
    Svf band;
    band.set(3200.0, 0.6);
    return faded(synthesise(0.25,
                            [&](size_t, double t) {
                                band.process(rng.noise());
                                const double body =
                                    std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.03) * 0.35;
                                return (band.band() * attackDecay(t, 0.002, 0.07) + body) * vel;
                            }),
                 0.001, 0.03);
}

Buffer brushSwish(double vel, double dur, Rng& rng) {
    Svf band;
    return synthesise(dur, [&](size_t, double t) {
        // The cap matters because past 1 the sine turns negative, and raising a negative number to
        // the power 1.5 gives NaN.
        const double x = std::min(1.0, t / dur);
        // Retuned on every sample, the band sweeps from 2500 Hz up to 5000 Hz and back. The level
        // follows the same arch down to zero at both ends, so no edge fade is needed.
        band.set(2500.0 + 2500.0 * std::sin(kPi * x), 0.8);
        band.process(rng.noise());
        return band.band() * std::pow(std::sin(kPi * x), 1.5) * (0.6 + 0.4 * x) * vel;
    });
}

Buffer snare(double vel, Rng& rng) {
    Svf band;
    band.set(2600.0, 0.5);
    return faded(
        synthesise(0.35,
                   [&](size_t, double t) {
                       band.process(rng.noise());
                       const double body =
                           std::sin(kTwoPi * (180.0 + 40.0 * std::exp(-t / 0.01)) * t) *
                           std::exp(-t / 0.05);
                       // Band-passed noise stands for the wires and outlasts the drum body, whose
                       // pitch slides from 220 Hz towards 180 Hz.
                       return (0.8 * band.band() * attackDecay(t, 0.001, 0.11) + 0.6 * body) * vel;
                   }),
        0.0005, 0.03);
}

Buffer hat(double vel, bool open, Rng& rng) {
    // Open and closed hats differ in decay alone, which also sets the length: about 1.69 s against
    // 0.22 s.
    const double decay = open ? 0.28 : 0.035;
    Svf high;
    high.set(8000.0, 0.9);
    return faded(
        synthesise(decay * 6 + 0.01,
                   [&](size_t, double t) {
                       high.process(static_cast<float>(0.6 * metal(t, 330.0) + 0.5 * rng.noise()));
                       return high.high() * attackDecay(t, 0.0008, decay) * vel;
                   }),
        0.0005, 0.02);
}

Buffer ride(double vel, Rng& rng) {
    Svf high;
    high.set(5500.0, 0.7);
    // Each cymbal rings at a slightly different pitch so the ping never drones.
    const double ping = rng.range(0.97, 1.03);
    return faded(
        synthesise(1.6,
                   [&](size_t, double t) {
                       high.process(static_cast<float>(0.5 * metal(t, 420.0) + 0.35 * rng.noise()));
                       const double wash = high.high() * attackDecay(t, 0.001, 0.5);
                       // Both partials share the same detuning, so the interval between them stays
                       // fixed from hit to hit.
                       const double bell = (std::sin(kTwoPi * 3150.0 * ping * t) +
                                            0.6 * std::sin(kTwoPi * 4730.0 * ping * t)) *
                                           std::exp(-t / 0.08) * 0.12;
                       return (wash + bell) * vel;
                   }),
        0.0005, 0.1);
}

Buffer rim(double vel, Rng& rng) {
    Svf ring;
    ring.set(1750.0, 7.0);
    return faded(synthesise(0.12,
                            [&](size_t i, double t) {
                                // A burst of 40 samples, just under 1 ms, strikes the narrow
                                // filter; the resonance then makes most of the sound, over a faint
                                // decaying hiss.
                                const double excite = (i < 40 ? rng.noise() * 2.0 : 0.0) +
                                                      rng.noise() * 0.05 * std::exp(-t / 0.01);
                                ring.process(static_cast<float>(excite));
                                const double wood =
                                    std::sin(kTwoPi * 520.0 * t) * std::exp(-t / 0.012);
                                return (ring.band() * std::exp(-t / 0.02) * 1.6 + 0.5 * wood) * vel;
                            }),
                 0.0003, 0.02);
}

Buffer shaker(double vel, Rng& rng) {
    Svf high;
    high.set(6500.0, 0.8);
    return faded(synthesise(0.12,
                            [&](size_t, double t) {
                                high.process(rng.noise());
                                // A 10 ms attack, slower than the other percussion here, makes the
                                // grains sound shaken and not struck.
                                return high.high() * attackDecay(t, 0.01, 0.03) * vel;
                            }),
                 0.0, 0.02);
}

}  // namespace synth
