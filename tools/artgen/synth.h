#pragma once
// Small synthesis kit for the game's sounds: a mono float buffer, oscillators, envelopes, simple
// filters, a few ready-made voices, and a 16-bit PCM WAV writer.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "noise.h"

namespace art {

struct Wave {
  int rate = 44100;
  std::vector<float> s;
  // Mixing wraps around the end when set, so that a piece made of notes loops without a seam.
  bool circular = false;

  Wave(int sampleRate, float seconds, bool loop = false);
  float seconds() const { return static_cast<float>(s.size()) / rate; }
  // Adds v at sample index i (wrapping when circular, dropping past the end otherwise).
  void Add(int64_t i, float v);
};

// A sine by rotation: one complex multiply per sample instead of a call to sin().
class SineOsc {
 public:
  SineOsc(double hz, int rate, double phase = 0);
  float Next() {
    float out = static_cast<float>(im_);
    double re = re_ * c_ - im_ * s_;
    im_ = re_ * s_ + im_ * c_;
    re_ = re;
    return out;
  }

 private:
  double re_, im_, c_, s_;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);

// Envelopes, t in seconds from the note's start.
float AttackDecay(float t, float attack, float decay);  // quick rise, exponential fall (time constant)
float AttackRelease(float t, float attack, float hold, float release);  // smooth trapezoid, 0 outside

// One-pole and biquad filters (the cookbook forms) for smoothing noise and taming brightness.
struct OnePole {
  float a = 0, z = 0;
  static OnePole LowPass(float hz, int rate);
  float Low(float x) { return z += a * (x - z); }
  float High(float x) { return x - Low(x); }
};

struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad LowPass(float hz, float q, int rate);
  static Biquad BandPass(float hz, float q, int rate);
  static Biquad HighPass(float hz, float q, int rate);
  float Run(float x);
};

// Ready-made voices, mixed into `w` starting at `start` seconds.
// A sine-based tone with a few harmonics (amplitudes `partials`, first = fundamental).
void AddTone(Wave& w, float start, float dur, float hz, float amp, const std::vector<float>& partials,
             float attack, float decay);
// A bell: inharmonic partials with their own decays; `bright` scales the upper partials.
void AddBell(Wave& w, float start, float hz, float amp, float decay, float bright = 1.0f);
// A plucked string (Karplus–Strong) with the given damping (0..1, higher = darker and shorter).
void AddPluck(Wave& w, float start, float hz, float amp, float dur, float damping, Rng& rng);
// A band of noise with an attack/decay envelope.
void AddNoiseBurst(Wave& w, float start, float dur, float amp, float lowHz, float highHz, float attack,
                   float decay, Rng& rng);

// Finishing.
void RemoveDc(Wave& w);  // subtracts a slowly moving mean (the whole mean if circular)
void FadeEdges(Wave& w, float in, float out);
void NormalizePeak(Wave& w, float dbfs);  // scale so the largest sample sits at `dbfs`

struct WaveStats {
  float seconds, peakDb, rmsDb, dc, seamJump, typicalStep;
  bool clipped;
};
WaveStats Measure(const Wave& w);

std::vector<uint8_t> WavBytes(const Wave& w);

}  // namespace art
