// The game's sound effects: short, soft and rounded, so that a hundred carts never grate.
// Every effect is peak-normalised to -3 dBFS; the game's effect volume does the rest.
#include <cmath>
#include <string>

#include "families.h"
#include "shapes.h"  // Smoothstep
#include "synth.h"

namespace art {

namespace {

constexpr int kRate = 44100;
constexpr float kPeakDb = -3.0f;

// One knock of stone on stone: a short band of noise around `hz`.
void Clack(Wave& w, float start, float hz, float amp, float decay, Rng& rng) {
  Biquad band = Biquad::BandPass(hz, 2.5f, w.rate);
  int64_t i0 = static_cast<int64_t>(std::lround(start * w.rate));
  int64_t n = static_cast<int64_t>(decay * 6 * w.rate);
  for (int64_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / w.rate;
    w.Add(i0 + i, band.Run(rng.Unit() * 2 - 1) * AttackDecay(t, 0.0008f, decay) * amp);
  }
}

// A low thump whose pitch falls as it dies, the weight under an impact.
void Thump(Wave& w, float start, float fromHz, float toHz, float amp, float decay) {
  int64_t i0 = static_cast<int64_t>(std::lround(start * w.rate));
  int64_t n = static_cast<int64_t>(decay * 6 * w.rate);
  float phase = 0;
  for (int64_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / w.rate;
    float hz = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.5f));
    phase += kTau * hz / w.rate;
    w.Add(i0 + i, std::sin(phase) * AttackDecay(t, 0.002f, decay) * amp);
  }
}

Wave Finish(Wave w, float fadeOut = 0.03f) {
  RemoveDc(w);
  FadeEdges(w, 0.001f, fadeOut);
  NormalizePeak(w, kPeakDb);
  return w;
}

// A soft wooden tick.
Wave Click() {
  Wave w(kRate, 0.09f);
  Rng rng(1);
  Thump(w, 0, 1500, 1100, 0.8f, 0.012f);
  AddTone(w, 0, 0.08f, 620, 0.35f, {1, 0.2f}, 0.001f, 0.018f);
  Clack(w, 0, 3800, 0.5f, 0.003f, rng);
  return Finish(w, 0.02f);
}

// Three rising chime notes: off you go.
Wave Dispatch() {
  Wave w(kRate, 0.75f);
  const float notes[] = {79, 84, 88};  // G5 C6 E6
  for (int i = 0; i < 3; ++i) {
    AddBell(w, i * 0.085f, NoteHz(notes[i]), 0.5f, 0.16f + i * 0.04f, 0.6f);
    AddTone(w, i * 0.085f, 0.4f, NoteHz(notes[i] - 12), 0.18f, {1, 0.3f}, 0.004f, 0.12f);
  }
  return Finish(w);
}

// Coins dropping into a till: bright inharmonic clinks at uneven intervals.
Wave Sell() {
  Wave w(kRate, 0.8f);
  Rng rng(3);
  const float times[] = {0.0f, 0.055f, 0.12f, 0.175f, 0.26f, 0.34f};
  for (int i = 0; i < 6; ++i) {
    float base = rng.Range(1800, 2600), amp = 0.55f * std::pow(0.82f, static_cast<float>(i));
    const float ratios[] = {1.0f, 1.47f, 2.09f, 2.56f};
    for (int k = 0; k < 4; ++k)
      AddTone(w, times[i], 0.4f, base * ratios[k], amp / (1 + k * 0.8f), {1}, 0.0008f,
              0.09f / (1 + k * 0.5f));
    Clack(w, times[i], 5000, amp * 0.4f, 0.002f, rng);
  }
  AddBell(w, 0.02f, NoteHz(88), 0.25f, 0.2f, 0.5f);  // E6 on top: a little ring of success
  return Finish(w);
}

// A quick major arpeggio climbing an octave and a half.
Wave Upgrade() {
  Wave w(kRate, 1.0f);
  const float notes[] = {72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
  for (int i = 0; i < 5; ++i) {
    bool last = i == 4;
    AddTone(w, i * 0.07f, last ? 0.7f : 0.3f, NoteHz(notes[i]), 0.32f, {1, 0.45f, 0.2f, 0.08f}, 0.003f,
            last ? 0.22f : 0.1f);
    if (last) AddBell(w, i * 0.07f, NoteHz(notes[i] + 12), 0.12f, 0.2f, 0.4f);
  }
  return Finish(w);
}

// A shower of small bells over a soft shimmer: a reward.
Wave Reward() {
  Wave w(kRate, 1.2f);
  Rng rng(5);
  const float scale[] = {84, 86, 88, 91, 93, 96, 98, 100};  // C6 pentatonic up to E7
  for (int i = 0; i < 8; ++i) AddBell(w, i * 0.045f, NoteHz(scale[i]), 0.2f + 0.03f * i, 0.14f, 0.5f);
  AddNoiseBurst(w, 0, 0.9f, 0.04f, 6000, 12000, 0.08f, 0.3f, rng);
  for (float n : {84.f, 88.f, 91.f}) AddBell(w, 0.38f, NoteHz(n), 0.22f, 0.3f, 0.5f);
  return Finish(w, 0.1f);
}

// A pick biting into rock: a sharp crack, a short metallic ring, a dull thud, then grit.
Wave Dig() {
  Wave w(kRate, 0.6f);
  Rng rng(6);
  Clack(w, 0, 2600, 1.0f, 0.012f, rng);
  AddTone(w, 0, 0.3f, 1850, 0.22f, {1}, 0.0005f, 0.07f);
  AddTone(w, 0, 0.2f, 2710, 0.14f, {1}, 0.0005f, 0.045f);
  AddTone(w, 0, 0.15f, 4120, 0.08f, {1}, 0.0005f, 0.03f);
  Thump(w, 0, 170, 95, 0.7f, 0.05f);
  for (int i = 0; i < 7; ++i) {
    float t = 0.04f + i * 0.045f + rng.Range(0, 0.03f);
    Clack(w, t, rng.Range(1200, 3500), 0.3f * std::pow(0.75f, static_cast<float>(i)),
          rng.Range(0.003f, 0.008f), rng);
  }
  return Finish(w, 0.08f);
}

// Ore sliding out of the tub: a thump, then a tumble of stones thinning out, over a low rumble.
Wave Unload(unsigned seed, float seconds, int stones) {
  Wave w(kRate, seconds);
  Rng rng(seed);
  Thump(w, 0, 120, 70, 0.45f, 0.09f);
  // Rumble: low-passed noise under the whole slide.
  Biquad low = Biquad::LowPass(260, 0.7f, kRate);
  for (size_t i = 0; i < w.s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    w.s[i] += low.Run(rng.Unit() * 2 - 1) * 0.5f * AttackRelease(t, 0.05f, seconds * 0.35f, seconds * 0.55f);
  }
  for (int i = 0; i < stones; ++i) {
    // Early stones come thick and loud, later ones few and soft.
    float u = rng.Unit();
    float t = seconds * 0.85f * u * u;
    float amp = 0.65f * (1 - 0.7f * t / seconds) * rng.Range(0.5f, 1.0f);
    Clack(w, t, rng.Range(500, 2400), amp, rng.Range(0.006f, 0.02f), rng);
  }
  return Finish(w, 0.15f);
}

// Wheels rolling over rails: a low rumble with the clack-clack of the joints.
Wave Rolling() {
  const float seconds = 1.4f;
  Wave w(kRate, seconds);
  Rng rng(9);
  Biquad low = Biquad::LowPass(180, 0.7f, kRate), mid = Biquad::BandPass(420, 1.2f, kRate);
  for (size_t i = 0; i < w.s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float noise = rng.Unit() * 2 - 1;
    float wobble = 1 + 0.25f * std::sin(kTau * 7 * t);
    w.s[i] +=
        (low.Run(noise) * 0.9f + mid.Run(noise) * 0.25f) * wobble * AttackRelease(t, 0.15f, 0.8f, 0.45f);
  }
  for (float t = 0.12f; t < seconds - 0.3f; t += 0.34f)
    for (float dt : {0.0f, 0.07f}) {
      Clack(w, t + dt, 1300, 0.35f, 0.01f, rng);
      Thump(w, t + dt, 110, 80, 0.2f, 0.03f);
    }
  return Finish(w, 0.2f);
}

// A little two-note horn, toot-toot: soft band-limited reeds a major third apart.
Wave Horn() {
  Wave w(kRate, 0.7f);
  auto toot = [&](float start, float dur) {
    for (float hz : {392.0f, 494.0f}) {  // G4 and B4
      std::vector<float> partials;
      for (int k = 1; k <= 10; ++k) partials.push_back(1.0f / std::pow(static_cast<float>(k), 1.4f));
      int64_t i0 = static_cast<int64_t>(start * kRate), n = static_cast<int64_t>(dur * kRate);
      std::vector<float> phase(partials.size(), 0);
      for (int64_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float bend = 1 - 0.02f * Smoothstep(dur * 0.6f, dur, t);  // droops a touch as it ends
        float env = AttackRelease(t, 0.015f, dur - 0.06f, 0.045f);
        float v = 0;
        for (size_t k = 0; k < partials.size(); ++k) {
          phase[k] += kTau * hz * bend * (k + 1) / kRate;
          v += partials[k] * std::sin(phase[k]);
        }
        w.Add(i0 + i, v * env * 0.3f);
      }
    }
  };
  toot(0.0f, 0.16f);
  toot(0.24f, 0.3f);
  // Round off the reediness.
  Biquad soft = Biquad::LowPass(2400, 0.7f, kRate);
  for (float& v : w.s) v = soft.Run(v);
  return Finish(w, 0.05f);
}

}  // namespace

// The mountain about to rage: a deep rumble swelling under falling rocks, with two low warning horns.
Wave Rage() {
  Wave w(kRate, 2.4f);
  Rng rng(21);
  Biquad low = Biquad::LowPass(120, 0.8f, w.rate);
  for (size_t i = 0; i < w.s.size(); ++i) {
    float t = static_cast<float>(i) / w.rate;
    float swell = AttackRelease(t, 0.6f, 1.2f, 0.6f) * (0.75f + 0.25f * std::sin(kTau * 5.5f * t));
    w.Add(static_cast<int64_t>(i), low.Run(rng.Unit() * 2 - 1) * 2.6f * swell);
  }
  for (int i = 0; i < 9; ++i) {
    float t = 0.2f + i * 0.22f + rng.Range(0, 0.08f);
    Thump(w, t, rng.Range(110, 160), 45, 0.5f, rng.Range(0.05f, 0.09f));
    Clack(w, t + 0.01f, rng.Range(700, 1600), 0.22f, rng.Range(0.004f, 0.01f), rng);
  }
  for (float at : {0.1f, 1.1f}) AddTone(w, at, 0.7f, NoteHz(41), 0.3f, {1, 0.5f, 0.25f}, 0.05f, 0.3f);
  return Finish(w, 0.2f);
}

// A site dug out: a bright fanfare of four rising notes and a ring on top.
Wave SiteCleared() {
  Wave w(kRate, 1.4f);
  const float notes[] = {67, 72, 76, 79};  // G4 C5 E5 G5
  for (int i = 0; i < 4; ++i) {
    bool last = i == 3;
    AddTone(w, i * 0.12f, last ? 0.9f : 0.3f, NoteHz(notes[i]), 0.3f, {1, 0.5f, 0.3f, 0.1f}, 0.004f,
            last ? 0.35f : 0.12f);
  }
  AddBell(w, 0.36f, NoteHz(91), 0.3f, 0.35f, 0.5f);
  AddBell(w, 0.42f, NoteHz(96), 0.2f, 0.3f, 0.5f);
  return Finish(w, 0.12f);
}

void MakeSounds(Output& out) {
  out.Sound("Music/Sound/点击声音", Click(), "button click");
  out.Sound("Music/Sound/派遣声音", Dispatch(), "carts dispatched");
  out.Sound("Music/Sound/出售声音", Sell(), "coins for a sale");
  out.Sound("Music/Sound/升级声音", Upgrade(), "an upgrade bought");
  out.Sound("Music/Sound/领取声音", Reward(), "a reward claimed");
  out.Sound("Music/Sound/挖矿声音", Dig(), "a pick striking rock");
  out.Sound("Music/Sound/卸货声音1", Unload(11, 0.9f, 26), "ore tumbling out of a cart (1)");
  out.Sound("Music/Sound/卸货声音2", Unload(12, 1.1f, 34), "ore tumbling out of a cart (2)");
  out.Sound("Music/Sound/卸货声音3", Unload(13, 1.3f, 42), "ore tumbling out of a cart (3)");
  out.Sound("Music/Sound/矿车移动声音", Rolling(), "a cart's wheels on the rails");
  out.Sound("Music/Sound/喇叭声音", Horn(), "a cart's little horn");
  out.Sound("Music/Sound/山体发怒声音", Rage(), "the mountain about to rage: a rumble and falling rocks");
  out.Sound("Music/Sound/挖空声音", SiteCleared(), "a site dug out: a short fanfare");
}

}  // namespace art
