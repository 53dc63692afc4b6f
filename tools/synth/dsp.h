#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

// Small deterministic generator: every sound and track seeds its own, so the
// output never depends on the order the work runs in.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint64_t next();
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform integer in [0, n).
    int below(int n) { return static_cast<int>(uniform() * n); }
    bool chance(double p) { return uniform() < p; }
    // White noise in [-1, 1).
    float noise() { return static_cast<float>(uniform() * 2.0 - 1.0); }

private:
    uint64_t state_;
};

inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline int secondsToSamples(double s) {
    return static_cast<int>(std::lround(s * kSampleRate));
}
inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// Topology-preserving state-variable filter: one state gives low, band and
// high pass outputs, and the cutoff may change every sample without blowing up.
class Svf {
public:
    void set(double cutoffHz, double q);
    void process(float in);
    float low() const { return lp_; }
    float band() const { return bp_; }
    float high() const { return hp_; }

private:
    double a1_ = 0, a2_ = 0, a3_ = 0, k_ = 1;
    double ic1_ = 0, ic2_ = 0;
    float lp_ = 0, bp_ = 0, hp_ = 0;
};

class OnePole {
public:
    void setLowpass(double cutoffHz) { coef_ = std::exp(-kTwoPi * cutoffHz / kSampleRate); }
    float lowpass(float in) {
        z_ = in + coef_ * (z_ - in);
        return static_cast<float>(z_);
    }
    float highpass(float in) { return in - lowpass(in); }

private:
    double coef_ = 0;
    double z_ = 0;
};

// A buffer of the given length filled sample by sample: f(i, t) gets the
// sample index and its time in seconds and returns the sample.
template <typename F>
Buffer synthesise(double seconds, F&& f) {
    Buffer out(static_cast<size_t>(seconds * kSampleRate) + 1, 0.0f);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(f(i, static_cast<double>(i) / kSampleRate));
    return out;
}

// Envelope helpers evaluated at time t (seconds) from the note start.
double attackDecay(double t, double attack, double decay);
// Linear fade-in and fade-out over the first and last samples of a buffer.
void fadeEdges(Buffer& b, double fadeInSec, double fadeOutSec);
float peak(const Buffer& b);
void scale(Buffer& b, float gain);
// Adds src into dst starting at sample offset (dst grows as needed).
void mixInto(Buffer& dst, const Buffer& src, long offset, float gain);

// Freeverb-style stereo reverb: parallel damped combs into serial allpasses.
class Reverb {
public:
    Reverb(double roomSize, double damping);
    void process(float in, float& outL, float& outR);

private:
    struct Comb {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> buf;
        size_t pos = 0;
    };
    std::vector<Comb> combsL_, combsR_;
    std::vector<Allpass> allL_, allR_;
    float feedback_;
    float damp_;
};

}  // namespace synth
