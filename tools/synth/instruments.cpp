#include "instruments.h"

#include <algorithm>
#include <array>

namespace synth {
namespace {

// Gain after the key is released: 1 while held, then an exponential fade.
double releaseGain(double t, double dur, double release) {
  return t < dur ? 1.0 : std::exp(-(t - dur) / release);
}

Buffer makeBuffer(double seconds) { return Buffer(static_cast<size_t>(seconds * kSampleRate) + 1, 0.0f); }

// PolyBLEP residual that removes most of a naive saw's aliasing.
double polyBlep(double phase, double inc) {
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

// Plucked string with a tuned fractional delay. t60 and releaseT60 are the
// ring times while held and after release.
Buffer pluckString(double hz, double vel, double dur, double t60, double releaseT60, double brightness,
                   double tail, Rng& rng) {
  Buffer out = makeBuffer(dur + tail);
  const double delay = kSampleRate / hz - 0.5;  // the averaging filter adds half a sample
  const int n = std::max(2, static_cast<int>(delay));
  const double frac = delay - n;
  const double apCoef = (1.0 - frac) / (1.0 + frac);
  std::vector<double> line(static_cast<size_t>(n));
  OnePole shape;
  shape.setLowpass(300.0 + brightness * vel * 5000.0);
  double mean = 0;
  for (double& s : line) {
    s = shape.lowpass(rng.noise());
    mean += s;
  }
  mean /= n;
  double p = 0;
  for (double& s : line) {
    s -= mean;
    p = std::max(p, std::fabs(s));
  }
  for (double& s : line) s /= (p > 0 ? p : 1.0);
  const double gHeld = std::pow(0.001, 1.0 / (hz * t60));
  const double gReleased = std::pow(0.001, 1.0 / (hz * releaseT60));
  double prev = 0, apX = 0, apY = 0;
  size_t pos = 0;
  const int held = secondsToSamples(dur);
  for (size_t i = 0; i < out.size(); ++i) {
    const double y = line[pos];
    const double g = static_cast<int>(i) < held ? gHeld : gReleased;
    const double avg = 0.5 * (y + prev) * g;
    prev = y;
    const double ap = apCoef * avg + apX - apCoef * apY;
    apX = avg;
    apY = ap;
    line[pos] = ap;
    pos = (pos + 1) % line.size();
    out[i] = static_cast<float>(y * vel);
  }
  return out;
}

}  // namespace

Buffer epiano(double hz, double vel, double dur) {
  const double release = 0.12;
  const double decay = std::clamp(2.2 * std::sqrt(220.0 / hz), 0.6, 4.0);
  Buffer out = makeBuffer(dur + release * 6);
  const double w = kTwoPi * hz / kSampleRate;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double index = (0.25 + 1.4 * vel) * std::exp(-t / 0.4) + 0.12;
    const double mod = std::sin(w * i) * index;
    const double tine = std::sin(w * 13.0 * i) * std::exp(-t / 0.015) * 0.9 * vel;
    const double body = std::sin(w * i + mod + tine);
    const double bark = 0.18 * vel * std::sin(w * 2.0 * i + 0.5 * mod) * std::exp(-t / 0.3);
    const double env = attackDecay(t, 0.002, decay) * releaseGain(t, dur, release);
    out[i] = static_cast<float>((body + bark) * env * (0.35 + 0.65 * vel));
  }
  return out;
}

Buffer bass(double hz, double vel, double dur, Rng& rng) {
  Buffer out = pluckString(hz, vel, dur, 1.6, 0.08, 0.25, 0.5, rng);
  const double w = kTwoPi * hz / kSampleRate;
  OnePole tone;
  tone.setLowpass(1100.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double body = std::sin(w * i) * attackDecay(t, 0.006, 0.9) * releaseGain(t, dur, 0.06) * vel;
    out[i] = tone.lowpass(static_cast<float>(0.6 * out[i] + 0.7 * body));
  }
  fadeEdges(out, 0.002, 0.02);
  return out;
}

Buffer guitar(double hz, double vel, double dur, Rng& rng) {
  Buffer out = pluckString(hz, vel, dur, 2.5, 0.18, 0.6, 0.8, rng);
  OnePole tone;
  tone.setLowpass(3800.0);
  for (float& s : out) s = tone.lowpass(s);
  fadeEdges(out, 0.001, 0.03);
  return out;
}

Buffer vibes(double hz, double vel, double dur) {
  const double release = 0.35;
  Buffer out = makeBuffer(dur + release * 6);
  const std::array<double, 3> ratio = {1.0, 3.984, 10.18};
  const std::array<double, 3> amp = {1.0, 0.3 * vel, 0.1 * vel};
  const std::array<double, 3> decay = {3.0, 0.7, 0.15};
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double s = 0;
    for (size_t k = 0; k < ratio.size(); ++k) {
      if (hz * ratio[k] > 18000) continue;
      s += amp[k] * std::sin(kTwoPi * hz * ratio[k] * t) * attackDecay(t, 0.0015, decay[k]);
    }
    const double tremolo = 1.0 - 0.22 * (0.5 + 0.5 * std::sin(kTwoPi * 5.2 * t));
    out[i] = static_cast<float>(s * tremolo * releaseGain(t, dur, release) * vel);
  }
  fadeEdges(out, 0.0, 0.02);
  return out;
}

Buffer pad(double hz, double vel, double dur) {
  const double attack = 0.6, release = 1.2;
  Buffer out = makeBuffer(dur + release * 5);
  const std::array<double, 3> detune = {0.996, 1.0, 1.0045};
  std::array<double, 3> phase = {0.0, 0.33, 0.71};
  Svf lp;
  lp.set(900.0 + 900.0 * vel, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double s = 0;
    for (size_t k = 0; k < phase.size(); ++k) {
      const double inc = hz * detune[k] / kSampleRate;
      s += (2.0 * phase[k] - 1.0) - polyBlep(phase[k], inc);
      phase[k] += inc;
      if (phase[k] >= 1.0) phase[k] -= 1.0;
    }
    const double env = std::min(1.0, t / attack) * releaseGain(t, dur, release);
    lp.process(static_cast<float>(s / 3.0));
    out[i] = static_cast<float>(lp.low() * env * vel);
  }
  fadeEdges(out, 0.0, 0.05);
  return out;
}

Buffer flute(double hz, double vel, double dur, Rng& rng) {
  const double release = 0.12;
  Buffer out = makeBuffer(dur + release * 6);
  Svf breath;
  breath.set(hz * 2.0, 2.0);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double vibDepth = 0.004 * std::clamp((t - 0.3) / 0.4, 0.0, 1.0);
    const double f = hz * (1.0 + vibDepth * std::sin(kTwoPi * 5.0 * t));
    phase += kTwoPi * f / kSampleRate;
    const double tone = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase);
    breath.process(rng.noise());
    const double chiff = 0.35 * std::exp(-t / 0.04);
    const double env = std::min(1.0, t / 0.05) * releaseGain(t, dur, release);
    out[i] = static_cast<float>((tone * (1.0 - 0.3 * std::exp(-t / 0.06)) + breath.band() * (0.25 + chiff)) * env * vel);
  }
  fadeEdges(out, 0.0, 0.02);
  return out;
}

Buffer bell(double hz, double vel, double dur) {
  const double decay = std::max(0.4, dur);
  Buffer out = makeBuffer(decay * 4);
  const double w = kTwoPi * hz / kSampleRate;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double index = 2.2 * vel * std::exp(-t / (decay * 0.3)) + 0.2;
    const double s = std::sin(w * i + index * std::sin(w * 3.5 * i)) + 0.3 * std::sin(w * 2.0 * i) * std::exp(-t / (decay * 0.5));
    out[i] = static_cast<float>(s * attackDecay(t, 0.001, decay) * vel);
  }
  fadeEdges(out, 0.0, 0.02);
  return out;
}

Buffer kick(double vel) {
  Buffer out = makeBuffer(0.5);
  double phase = 0;
  OnePole click;
  click.setLowpass(2500.0);
  Rng rng(7);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    phase += kTwoPi * (48.0 + 80.0 * std::exp(-t / 0.035)) / kSampleRate;
    const double body = std::sin(phase) * attackDecay(t, 0.001, 0.22);
    const double tick = click.lowpass(rng.noise()) * std::exp(-t / 0.004) * 0.6;
    out[i] = static_cast<float>((body + tick) * vel);
  }
  fadeEdges(out, 0.0005, 0.05);
  return out;
}

Buffer brushTap(double vel, Rng& rng) {
  Buffer out = makeBuffer(0.25);
  Svf band;
  band.set(3200.0, 0.6);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    band.process(rng.noise());
    const double body = std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.03) * 0.35;
    out[i] = static_cast<float>((band.band() * attackDecay(t, 0.002, 0.07) + body) * vel);
  }
  fadeEdges(out, 0.001, 0.03);
  return out;
}

Buffer brushSwish(double vel, double dur, Rng& rng) {
  Buffer out = makeBuffer(dur);
  Svf band;
  for (size_t i = 0; i < out.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(out.size());
    band.set(2500.0 + 2500.0 * std::sin(kPi * x), 0.8);
    band.process(rng.noise());
    const double env = std::pow(std::sin(kPi * x), 1.5) * (0.6 + 0.4 * x);
    out[i] = static_cast<float>(band.band() * env * vel);
  }
  return out;
}

Buffer snare(double vel, Rng& rng) {
  Buffer out = makeBuffer(0.35);
  Svf band;
  band.set(2600.0, 0.5);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    band.process(rng.noise());
    const double body = std::sin(kTwoPi * (180.0 + 40.0 * std::exp(-t / 0.01)) * t) * std::exp(-t / 0.05);
    out[i] = static_cast<float>((0.8 * band.band() * attackDecay(t, 0.001, 0.11) + 0.6 * body) * vel);
  }
  fadeEdges(out, 0.0005, 0.03);
  return out;
}

namespace {

// Six detuned square waves: the inharmonic metal body of hats and cymbals.
double metal(double t, double base) {
  static const std::array<double, 6> ratios = {1.0, 1.4826, 1.8003, 2.5459, 2.6304, 3.8966};
  double s = 0;
  for (double r : ratios) s += std::sin(kTwoPi * base * r * t) > 0 ? 1.0 : -1.0;
  return s / 6.0;
}

}  // namespace

Buffer hat(double vel, bool open, Rng& rng) {
  const double decay = open ? 0.28 : 0.035;
  Buffer out = makeBuffer(decay * 6 + 0.01);
  Svf high;
  high.set(8000.0, 0.9);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    high.process(static_cast<float>(0.6 * metal(t, 330.0) + 0.5 * rng.noise()));
    out[i] = static_cast<float>(high.high() * attackDecay(t, 0.0008, decay) * vel);
  }
  fadeEdges(out, 0.0005, 0.02);
  return out;
}

Buffer ride(double vel, Rng& rng) {
  Buffer out = makeBuffer(1.6);
  Svf high;
  high.set(5500.0, 0.7);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    high.process(static_cast<float>(0.5 * metal(t, 420.0) + 0.35 * rng.noise()));
    const double wash = high.high() * attackDecay(t, 0.001, 0.5);
    const double ping = (std::sin(kTwoPi * 3150.0 * t) + 0.6 * std::sin(kTwoPi * 4730.0 * t)) * std::exp(-t / 0.18) * 0.25;
    out[i] = static_cast<float>((wash + ping) * vel);
  }
  fadeEdges(out, 0.0005, 0.1);
  return out;
}

Buffer rim(double vel, Rng& rng) {
  Buffer out = makeBuffer(0.12);
  Svf ring;
  ring.set(1750.0, 7.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double excite = (i < 40 ? rng.noise() * 2.0 : 0.0) + rng.noise() * 0.05 * std::exp(-t / 0.01);
    ring.process(static_cast<float>(excite));
    const double wood = std::sin(kTwoPi * 520.0 * t) * std::exp(-t / 0.012);
    out[i] = static_cast<float>((ring.band() * std::exp(-t / 0.02) * 1.6 + 0.5 * wood) * vel);
  }
  fadeEdges(out, 0.0003, 0.02);
  return out;
}

Buffer shaker(double vel, Rng& rng) {
  Buffer out = makeBuffer(0.12);
  Svf high;
  high.set(6500.0, 0.8);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    high.process(rng.noise());
    out[i] = static_cast<float>(high.high() * attackDecay(t, 0.01, 0.03) * vel);
  }
  fadeEdges(out, 0.0, 0.02);
  return out;
}

}  // namespace synth
