// The background music: sixteen calm bars in C major at 90 beats a minute (42.7 s), made of soft
// pads, a round bass, plucked arpeggios and a bell melody. The piece is mixed into a circular
// buffer, so notes and echoes that ring past the end come back in at the start and the loop has
// no seam at all.
#include <array>
#include <cmath>
#include <vector>

#include "families.h"
#include "synth.h"

namespace art {

namespace {

constexpr int kRate = 44100;
constexpr float kBpm = 90;
constexpr float kBeat = 60 / kBpm;  // 29 400 samples: the loop is a whole number of samples
constexpr int kBars = 16;

struct Chord {
  int bass;                  // MIDI note of the bass
  std::array<int, 4> tones;  // the pad's voicing, around middle C
};

// Cmaj7 Am7 Fmaj7 G6 | Cmaj7 Em7 Fmaj7 G | Dm7 Em7 Fmaj7 Fm6 | C/E Am7 Dm7 G7sus4 → back to Cmaj7.
const Chord kChords[kBars] = {
    {36, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {57, 60, 64, 65}}, {43, {55, 59, 62, 64}},
    {36, {60, 64, 67, 71}}, {40, {55, 59, 62, 64}}, {41, {57, 60, 64, 65}}, {43, {55, 59, 62, 67}},
    {38, {57, 60, 62, 65}}, {40, {55, 59, 62, 64}}, {41, {57, 60, 64, 65}}, {41, {56, 60, 62, 65}},
    {40, {55, 60, 64, 67}}, {45, {57, 60, 64, 67}}, {38, {57, 60, 62, 65}}, {43, {55, 60, 62, 65}},
};

struct Note {
  float beat;
  int midi;
};

// The tune, one or three notes a bar, mostly on the pentatonic notes of each chord.
const Note kMelody[] = {
    {0, 76},  {2, 79},  {3, 83},  {4, 84},  {6, 81},  {7, 79},  {8, 81},  {11, 79}, {12, 76},
    {14, 74}, {16, 76}, {18, 79}, {19, 84}, {20, 83}, {22, 79}, {23, 76}, {24, 81}, {26, 84},
    {27, 81}, {28, 79}, {32, 77}, {34, 81}, {35, 84}, {36, 83}, {38, 79}, {40, 81}, {41, 79},
    {42, 76}, {44, 80}, {46, 77}, {48, 76}, {50, 79}, {51, 76}, {52, 84}, {54, 83}, {55, 81},
    {56, 81}, {58, 77}, {59, 74}, {60, 74}, {62, 79},
};

// A warm pad voice: two slightly detuned sines with a few soft harmonics, swelling in and out.
void Pad(Wave& w, float start, float hold, int midi, float amp) {
  const float attack = 0.7f, release = 1.4f;
  float hz = NoteHz(static_cast<float>(midi));
  const float harmonics[] = {1.0f, 0.22f, 0.08f};
  std::vector<SineOsc> osc;
  std::vector<float> gain;
  for (float detune : {-0.0018f, 0.0018f})
    for (int k = 0; k < 3; ++k) {
      osc.emplace_back(hz * (k + 1) * (1 + detune), w.rate, k * 1.1 + detune * 500);
      gain.push_back(harmonics[k] * 0.5f);
    }
  int64_t i0 = static_cast<int64_t>(std::lround(start * w.rate));
  int64_t n = static_cast<int64_t>((attack + hold + release) * w.rate);
  for (int64_t i = 0; i < n; ++i) {
    float env = AttackRelease(static_cast<float>(i) / w.rate, attack, hold, release) * amp;
    float v = 0;
    for (size_t k = 0; k < osc.size(); ++k) v += gain[k] * osc[k].Next();
    w.Add(i0 + i, v * env);
  }
}

void Bass(Wave& w, float start, int midi) {
  AddTone(w, start, kBeat * 2.2f, NoteHz(static_cast<float>(midi)), 0.24f, {1, 0.3f, 0.08f}, 0.012f, 0.9f);
}

// Eighth-note arpeggios over the chord, an octave up; the second half climbs a little higher.
void Arpeggio(Wave& w, int bar, const Chord& chord, Rng& rng) {
  static const int kFirstHalf[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  static const int kSecondHalf[8] = {0, 2, 3, 4, 3, 2, 1, 2};
  const int* pattern = bar < 8 ? kFirstHalf : kSecondHalf;
  for (int i = 0; i < 8; ++i) {
    int idx = pattern[i];
    int midi = idx < 4 ? chord.tones[idx] + 12 : chord.tones[0] + 24;
    float start = (bar * 4 + i * 0.5f) * kBeat;
    float accent = i % 2 == 0 ? 1.0f : 0.75f;
    AddPluck(w, start, NoteHz(static_cast<float>(midi)), 0.11f * accent, 1.2f, 0.35f, rng);
  }
}

// A barely-there shaker on the off-beats keeps the pulse.
void Shaker(Wave& w, Rng& rng) {
  for (int beat = 0; beat < kBars * 4; ++beat)
    AddNoiseBurst(w, (beat + 0.5f) * kBeat, 0.08f, beat % 2 ? 0.02f : 0.014f, 5000, 11000, 0.004f, 0.022f,
                  rng);
}

// Echoes on a circular buffer: a dotted-eighth delay with decaying repeats plus a few short
// reflections for a little room.
Wave WithEchoes(const Wave& dry, float wet) {
  Wave out = dry;
  const int64_t n = static_cast<int64_t>(dry.s.size());
  auto tap = [&](float seconds, float gain) {
    int64_t d = static_cast<int64_t>(std::lround(seconds * dry.rate));
    for (int64_t i = 0; i < n; ++i)
      out.s[static_cast<size_t>((i + d) % n)] += dry.s[static_cast<size_t>(i)] * gain;
  };
  for (int k = 1; k <= 5; ++k) tap(kBeat * 0.75f * k, wet * std::pow(0.45f, static_cast<float>(k)));
  for (auto [t, g] : {std::pair{0.031f, 0.22f}, {0.047f, 0.18f}, {0.067f, 0.14f}, {0.089f, 0.1f}})
    tap(t, g * wet);
  return out;
}

}  // namespace

void MakeMusic(Output& out) {
  const float seconds = kBars * 4 * kBeat;
  Wave bed(kRate, seconds, true), lead(kRate, seconds, true);
  Rng rng(2024);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[bar];
    float start = bar * 4 * kBeat;
    for (int tone : chord.tones) Pad(bed, start - 0.35f, 4 * kBeat - 0.7f, tone, 0.055f);
    Bass(bed, start, chord.bass);
    Bass(bed, start + 2 * kBeat, chord.bass + (bar % 4 == 3 ? 7 : 0));
    Arpeggio(lead, bar, chord, rng);
  }
  for (const Note& note : kMelody)
    AddBell(lead, note.beat * kBeat, NoteHz(static_cast<float>(note.midi)), 0.17f, 0.55f, 0.5f);
  Shaker(bed, rng);

  Wave mix = WithEchoes(lead, 0.8f);
  Wave room = WithEchoes(bed, 0.3f);
  for (size_t i = 0; i < mix.s.size(); ++i) mix.s[i] += room.s[i];
  RemoveDc(mix);
  NormalizePeak(mix, -6.0f);  // a modest level under the effects
  out.Sound("Music/BK/背景音乐", mix, "background music, loops seamlessly");
}

}  // namespace art
