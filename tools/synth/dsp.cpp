/*
 * Provides the signal-processing building blocks: a seeded random generator, a state-variable
 * filter, envelope and buffer helpers, and a stereo reverb. The generator, filter and reverb carry
 * state from one call to the next, so samples have to be fed in time order. Svf::set has to run
 * before process, since the initial coefficients are zero and leave the low and band outputs
 * silent. The buffer helpers work in place, and mixInto may also lengthen its destination.
 */
#include "dsp.h"

#include <algorithm>

namespace synth {

uint64_t Rng::next() {
    // splitmix64: good enough statistics for noise and musical choices.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Svf::set(double cutoffHz, double q) {
    // Keeps the tangent's argument below pi/2, where it would blow up; at 44.1 kHz the cutoff tops
    // out at 21609 Hz.
    const double fc = std::clamp(cutoffHz, 10.0, kSampleRate * 0.49);
    const double g = std::tan(kPi * fc / kSampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void Svf::process(float in) {
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // The integrator states move on only after v1 and v2 have been computed from their old values.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    lp_ = static_cast<float>(v2);
    bp_ = static_cast<float>(v1);
    hp_ = static_cast<float>(in - k_ * v1 - v2);
}

double attackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    // decay is a time constant: the level falls to about 0.37 once decay seconds have passed since
    // the peak.
    return std::exp(-(t - attack) / decay);
}

void fadeEdges(Buffer& b, double fadeInSec, double fadeOutSec) {
    const size_t in = std::min(b.size(), static_cast<size_t>(fadeInSec * kSampleRate));
    for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
    const size_t out = std::min(b.size(), static_cast<size_t>(fadeOutSec * kSampleRate));
    for (size_t i = 0; i < out; ++i) {
        // Ends exactly on zero so the last sample never clicks.
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

float peak(const Buffer& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

void scale(Buffer& b, float gain) {
    for (float& s : b) s *= gain;
}

void mixInto(Buffer& dst, const Buffer& src, long offset, float gain) {
    // A negative offset is moved to zero, so src starts late and is not trimmed.
    if (offset < 0) offset = 0;
    const size_t end = static_cast<size_t>(offset) + src.size();
    if (dst.size() < end) dst.resize(end, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[static_cast<size_t>(offset) + i] += src[i] * gain;
}

// A roomSize of 0..1 maps to a feedback of 0.7..0.98; it has to stay below 1 for the comb echoes
// to die away.
Reverb::Reverb(double roomSize, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * roomSize)), damp_(static_cast<float>(damping)) {
    // Classic tunings (at 44.1 kHz); the right channel is offset for width.
    const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allLengths[] = {556, 441, 341, 225};
    const int spread = 23;
    for (int len : combLengths) {
        combsL_.push_back(Comb{std::vector<float>(static_cast<size_t>(len), 0.0f)});
        combsR_.push_back(Comb{std::vector<float>(static_cast<size_t>(len + spread), 0.0f)});
    }
    for (int len : allLengths) {
        allL_.push_back(Allpass{std::vector<float>(static_cast<size_t>(len), 0.0f)});
        allR_.push_back(Allpass{std::vector<float>(static_cast<size_t>(len + spread), 0.0f)});
    }
}

void Reverb::process(float in, float& outL, float& outR) {
    auto run = [this](std::vector<Comb>& combs, std::vector<Allpass>& alls, float x) {
        float acc = 0;
        for (Comb& c : combs) {
            const float y = c.buf[c.pos];
            // Low-passes the recirculated signal, so high frequencies fade faster; a damp_ of 0
            // turns this off.
            c.store = y * (1.0f - damp_) + c.store * damp_;
            c.buf[c.pos] = x + c.store * feedback_;
            c.pos = (c.pos + 1) % c.buf.size();
            acc += y;
        }
        for (Allpass& a : alls) {
            const float b = a.buf[a.pos];
            a.buf[a.pos] = acc + b * 0.5f;
            acc = b - acc;
            a.pos = (a.pos + 1) % a.buf.size();
        }
        return acc;
    };
    const float x = in * 0.015f;
    outL = run(combsL_, allL_, x);
    outR = run(combsR_, allR_, x);
}

}  // namespace synth
