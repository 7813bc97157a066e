/*
 * Mixes synthesised voices into a Wave, a buffer of float samples, then finishes and encodes it.
 * Each generator turns its start time into a sample index, shapes its signal with an envelope and
 * sums it in through Wave::Add, so voices may overlap in whatever order they are added. RemoveDc
 * and FadeEdges alter levels, so NormalizePeak belongs after them, and WavBytes comes last because
 * it clamps to the 16-bit range. Measure only reads.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace art {

Wave::Wave(int sampleRate, float seconds, bool loop)
    : rate(sampleRate), s(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0f), circular(loop) {}

// A plain wave drops samples outside its range, so voices may run past the end. A circular one
// wraps them: with 100 samples, 103 lands on 3 and -2 on 98, which carries a note's tail over the
// loop point. It must hold at least one sample, as i is taken modulo the length.
void Wave::Add(int64_t i, float v) {
  int64_t n = static_cast<int64_t>(s.size());
  if (circular) {
    i %= n;
    if (i < 0) i += n;
  } else if (i < 0 || i >= n) {
    return;
  }
  s[static_cast<size_t>(i)] += v;
}

// Stores the starting phase as a point on the unit circle and the turn per sample as a cosine and
// sine, computed once here in double precision.
SineOsc::SineOsc(double hz, int rate, double phase)
    : re_(std::cos(phase)),
      im_(std::sin(phase)),
      c_(std::cos(2 * 3.14159265358979323846 * hz / rate)),
      s_(std::sin(2 * 3.14159265358979323846 * hz / rate)) {}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880. Fractions of a note work too.
float NoteHz(float midi) {
  return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// decay is a time constant: that many seconds after the attack the level is down to about 0.37. It
// never quite reaches zero, so callers must end the sound themselves. An attack of 0 skips the
// rise and its division.
float AttackDecay(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) {
    float x = t / attack;
    return x * x * (3 - 2 * x);
  }
  return std::exp(-(t - attack) / decay);
}

// hold is the time spent at full level, so the whole lasts attack + hold + release. Returning 0
// outside that span keeps the smoothing's argument within 0..1.
float AttackRelease(float t, float attack, float hold, float release) {
  if (t < 0 || t > attack + hold + release) return 0;
  auto smooth = [](float x) { return x * x * (3 - 2 * x); };
  if (t < attack) return smooth(t / attack);
  if (t < attack + hold) return 1;
  return smooth(1 - (t - attack - hold) / release);
}

// The coefficient grows with hz and stays between 0 and 1 for positive values; 15 Hz at 44100
// gives about 0.002.
OnePole OnePole::LowPass(float hz, int rate) {
  OnePole f;
  f.a = 1 - std::exp(-kTau * hz / rate);
  return f;
}

namespace {

// Dividing everything by a0 here spares Run that division on every sample.
Biquad Make(float b0, float b1, float b2, float a0, float a1, float a2) {
  Biquad q;
  q.b0 = b0 / a0;
  q.b1 = b1 / a0;
  q.b2 = b2 / a0;
  q.a1 = a1 / a0;
  q.a2 = a2 / a0;
  return q;
}

}  // namespace

// Steady input passes at gain 1, since the b terms and the a terms both sum to 2 - 2c. hz should
// stay below half the rate.
Biquad Biquad::LowPass(float hz, float q, int rate) {
  float w = kTau * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The b terms sum to zero, so steady input is blocked; gain peaks at 1 at hz, and a larger q
// narrows the band.
Biquad Biquad::BandPass(float hz, float q, int rate) {
  float w = kTau * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(float hz, float q, int rate) {
  float w = kTau * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The output depends on the two previous inputs and outputs, so one filter serves one signal, fed
// in order. The older values must shift first or they would be overwritten.
float Biquad::Run(float x) {
  float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

// partials[k] is the gain of harmonic k + 1, so the first entry is the fundamental.
void AddTone(Wave& w, float start, float dur, float hz, float amp, const std::vector<float>& partials,
             float attack, float decay) {
  int64_t i0 = static_cast<int64_t>(std::lround(start * w.rate));
  int64_t n = static_cast<int64_t>(dur * w.rate);
  std::vector<SineOsc> osc;
  std::vector<float> gain;
  // Harmonics near half the sample rate would fold back as false pitches. At 44100 the limit is
  // 19845 Hz, so a 5000 Hz tone keeps three harmonics and drops the fourth.
  for (size_t k = 0; k < partials.size() && hz * (k + 1) < w.rate * 0.45f; ++k) {
    osc.emplace_back(hz * (k + 1), w.rate);
    gain.push_back(partials[k]);
  }
  for (int64_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / w.rate;
    // A short release at the end of the note's window so it never cuts off with a click.
    float env = AttackDecay(t, attack, decay) * std::min(1.0f, (dur - t) / 0.02f) * amp;
    float v = 0;
    for (size_t k = 0; k < osc.size(); ++k) v += gain[k] * osc[k].Next();
    w.Add(i0 + i, v * env);
  }
}

void AddBell(Wave& w, float start, float hz, float amp, float decay, float bright) {
  // Ratios of a small struck bar: a clear fundamental and a few inharmonic overtones.
  struct Partial {
    float ratio, gain, decayScale;
  };
  static const Partial kPartials[] = {{1.0f, 1.0f, 1.0f},
                                      {2.01f, 0.35f, 0.55f},
                                      {3.87f, 0.18f, 0.35f},
                                      {5.43f, 0.08f, 0.22f},
                                      {0.5f, 0.12f, 1.2f}};
  int64_t i0 = static_cast<int64_t>(std::lround(start * w.rate));
  // After seven time constants the fundamental is below a thousandth of its level.
  int64_t n = static_cast<int64_t>(decay * 7 * w.rate);
  std::vector<SineOsc> osc;
  std::vector<float> level, fall;  // each partial's current level and its per-sample decay factor
  for (const Partial& p : kPartials) {
    // Skips rather than stops, because the table is not sorted: the half-frequency partial comes
    // last and may still fit.
    if (hz * p.ratio > w.rate * 0.45f) continue;
    osc.emplace_back(hz * p.ratio, w.rate);
    // bright scales only the overtones, leaving the fundamental and the partial below it alone.
    level.push_back(p.ratio > 1.5f ? p.gain * bright : p.gain);
    // Multiplying by this factor once per sample traces the same curve as an exponential without
    // computing one each time.
    fall.push_back(std::exp(-1.0f / (decay * p.decayScale * w.rate)));
  }
  for (int64_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / w.rate;
    // Rises over 2 ms and falls over the last 20 ms, so neither end clicks.
    float attack = std::min({1.0f, t / 0.002f, static_cast<float>(n - i) / (0.02f * w.rate)});
    float v = 0;
    for (size_t k = 0; k < osc.size(); ++k) {
      v += level[k] * osc[k].Next();
      level[k] *= fall[k];
    }
    w.Add(i0 + i, v * amp * attack);
  }
}

// A plucked string as a delay line one period long, whose contents are replayed and averaged with
// their neighbours on each pass. Averaging wears down high frequencies first, so the tone mellows
// as it rings. The period is a whole number of samples: 440 Hz at 44100 gives 100.
void AddPluck(Wave& w, float start, float hz, float amp, float dur, float damping, Rng& rng) {
  int period = std::max(2, static_cast<int>(std::lround(w.rate / hz)));
  std::vector<float> line(period);
  // Start from smoothed noise: a softer attack than raw white noise.
  float prev = 0;
  for (float& v : line) {
    prev = prev * 0.5f + (rng.Unit() * 2 - 1) * 0.5f;
    v = prev;
  }
  // Averaging leaves a constant offset untouched, so it would linger under the note unless taken
  // out now.
  float mean = 0;
  for (float v : line) mean += v;
  mean /= period;
  for (float& v : line) v -= mean;
  int64_t i0 = static_cast<int64_t>(std::lround(start * w.rate));
  int64_t n = static_cast<int64_t>(dur * w.rate);
  // Half for the average, less a loss per period: damping 0.5 gives 0.475, a further 5% off each
  // pass.
  float keep = 0.5f * (1 - damping * 0.1f);
  for (int64_t i = 0; i < n; ++i) {
    int k = static_cast<int>(i % period);
    int k1 = (k + 1) % period;
    float out = line[k];
    line[k] = (line[k] + line[k1]) * keep;
    float t = static_cast<float>(i) / w.rate;
    float fade = std::min({1.0f, t / 0.003f, (dur - t) / 0.05f});
    w.Add(i0 + i, out * amp * fade);
  }
}

// The high-pass and low-pass in series leave the band from lowHz to highHz. One random number is
// drawn per sample, so changing dur also changes what later users of the same rng receive.
void AddNoiseBurst(Wave& w, float start, float dur, float amp, float lowHz, float highHz, float attack,
                   float decay, Rng& rng) {
  Biquad hp = Biquad::HighPass(lowHz, 0.7f, w.rate);
  Biquad lp = Biquad::LowPass(highHz, 0.7f, w.rate);
  int64_t i0 = static_cast<int64_t>(std::lround(start * w.rate));
  int64_t n = static_cast<int64_t>(dur * w.rate);
  for (int64_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / w.rate;
    float env = AttackDecay(t, attack, decay) * std::min(1.0f, (dur - t) / 0.01f);
    w.Add(i0 + i, lp.Run(hp.Run(rng.Unit() * 2 - 1)) * env * amp);
  }
}

// A loop only has its mean subtracted: a filter starting from rest would treat the two sides of
// the seam differently.
void RemoveDc(Wave& w) {
  if (w.circular) {
    double mean = 0;
    for (float v : w.s) mean += v;
    mean /= static_cast<double>(w.s.size());
    for (float& v : w.s) v -= static_cast<float>(mean);
    return;
  }
  // A gentle 15 Hz high-pass, run forwards and backwards so that nothing shifts in time.
  for (int pass = 0; pass < 2; ++pass) {
    // A fresh filter for each pass, so the backward run does not inherit the forward run's state.
    OnePole lp = OnePole::LowPass(15, w.rate);
    if (pass == 0)
      for (float& v : w.s) v = lp.High(v);
    else
      for (auto it = w.s.rbegin(); it != w.s.rend(); ++it) *it = lp.High(*it);
  }
}

// Linear ramps that bring the first and last samples to exactly zero when they span at least one
// sample. A ramp of zero samples skips its loop and thus the division. In a wave shorter than both
// ramps the two gains multiply.
void FadeEdges(Wave& w, float in, float out) {
  size_t n = w.s.size(), ni = static_cast<size_t>(in * w.rate), no = static_cast<size_t>(out * w.rate);
  for (size_t i = 0; i < ni && i < n; ++i) w.s[i] *= static_cast<float>(i) / ni;
  for (size_t i = 0; i < no && i < n; ++i) w.s[n - 1 - i] *= static_cast<float>(i) / no;
}

// For -3 dBFS the peak ends at about 0.708. A silent wave is left as it is, since there is no peak
// to divide by.
void NormalizePeak(Wave& w, float dbfs) {
  float peak = 0;
  for (float v : w.s) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) return;
  float gain = std::pow(10.0f, dbfs / 20) / peak;
  for (float& v : w.s) v *= gain;
}

WaveStats Measure(const Wave& w) {
  WaveStats st{};
  double sum = 0, sq = 0, steps = 0;
  float peak = 0;
  for (size_t i = 0; i < w.s.size(); ++i) {
    float v = w.s[i];
    peak = std::max(peak, std::fabs(v));
    sum += v;
    sq += static_cast<double>(v) * v;
    if (i > 0) steps += std::fabs(v - w.s[i - 1]);
  }
  // Keeps the averages defined for an empty wave. The floors below likewise make silence read -180
  // dB in both measures instead of minus infinity.
  size_t n = std::max<size_t>(1, w.s.size());
  st.seconds = w.seconds();
  st.peakDb = 20 * std::log10(std::max(peak, 1e-9f));
  st.rmsDb = static_cast<float>(10 * std::log10(std::max(sq / n, 1e-18)));
  st.dc = static_cast<float>(sum / n);
  st.clipped = peak >= 32767.0f / 32768.0f;
  st.typicalStep = static_cast<float>(steps / n);
  st.seamJump = w.s.empty() ? 0 : std::fabs(w.s.front() - w.s.back());
  return st;
}

// Values are written a byte at a time, low byte first, so the result does not depend on the host's
// byte order. The buffer is sized up front, and the writes must fill it exactly.
std::vector<uint8_t> WavBytes(const Wave& w) {
  uint32_t dataBytes = static_cast<uint32_t>(w.s.size() * 2);
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  auto tag = [&](const char* t) {
    std::memcpy(&out[at], t, 4);
    at += 4;
  };
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at++] = static_cast<uint8_t>(v >> (8 * k));
  };
  auto u16 = [&](uint16_t v) {
    out[at++] = static_cast<uint8_t>(v);
    out[at++] = static_cast<uint8_t>(v >> 8);
  };
  tag("RIFF");
  // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the samples.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(w.rate));
  u32(static_cast<uint32_t>(w.rate * 2));  // bytes per second
  u16(2);                                  // bytes per frame
  u16(16);                                 // bits per sample
  tag("data");
  u32(dataBytes);
  for (float v : w.s) {
    // Clamping comes first because a larger value would wrap in 16 bits. Full scale maps to
    // ±32767, so -32768 is never written.
    long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return out;
}

}  // namespace art
