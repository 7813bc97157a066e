// The UI skin: every control's picture, drawn small with fixed corners so the game can stretch it
// by nine-slice to any size.
#include <cmath>
#include <string>

#include "families.h"
#include "style.h"

namespace art {

namespace {

using namespace palette;

struct ButtonColors {
  const char* name;
  Color top, bottom, lip, outline;
};

// Orange is the main action, blue the secondary one, green confirms, red warns, grey is disabled,
// gold rewards (ad boosts and claims).
const ButtonColors kButtons[] = {
    {"orange", Hex(0xFFC65C), Hex(0xFF8A1F), Hex(0xCF5C17), Hex(0x7E3410)},
    {"blue", Hex(0x86D8FF), Hex(0x2F90F0), Hex(0x1D60B5), Hex(0x143B72)},
    {"green", Hex(0xB2EC74), Hex(0x4CB53A), Hex(0x2E862A), Hex(0x1B561C)},
    {"red", Hex(0xFF9282), Hex(0xE8493B), Hex(0xAE2A2A), Hex(0x6A1717)},
    {"grey", Hex(0xEDEDED), Hex(0xB9B9B9), Hex(0x8B8B8B), Hex(0x5B5B5B)},
    {"gold", Hex(0xFFF08C), Hex(0xFFC21F), Hex(0xCF8A0C), Hex(0x7F4E08)},
};

constexpr Slice kButtonSlice{28, 32, 28, 36};

// A chunky rounded button: drop shadow, dark outline, a darker lip under the face, a soft gloss on
// top. Pressed, the face sinks onto the lip and darkens a little.
Canvas Button(const ButtonColors& k, bool pressed) {
  Canvas c(96, 96);
  float sink = pressed ? 5.0f : 0.0f;
  float dim = pressed ? -0.08f : 0.0f;
  DropShadow(c, RoundRect(3, 6, 93, 93, 24), 0, pressed ? 1.0f : 3.0f, 2.5f, 0.28f);
  Fill(c, RoundRect(2, 2 + sink, 94, 92, 24), k.outline);
  Fill(c, RoundRect(5, 5 + sink, 91, 89, 21), Tone(k.lip, dim));
  Shape face = RoundRect(5, 5 + sink, 91, 82 + sink * 0.6f, 21);
  Fill(c, face, Linear({0, 5 + sink}, {0, 82}, {{0, Tone(k.top, dim)}, {1, Tone(k.bottom, dim)}}));
  // A thin bright rim just inside the top edge, then the sheen.
  Fill(c, Subtract(face, Moved(face, 0, 2.5f)), Color{1, 1, 1, pressed ? 0.25f : 0.55f}, 0, Blend::kAtop);
  Gloss(c, Grow(face, -3), 7 + sink, 30, pressed ? 0.18f : 0.32f);
  // A small highlight streak at the top left corner.
  Fill(c, Capsule({17, 13 + sink}, {27, 11 + sink}, 2.2f), Color{1, 1, 1, pressed ? 0.4f : 0.8f});
  return c;
}

Canvas CloseButton(bool pressed) {
  Canvas c(80, 80);
  float sink = pressed ? 3.0f : 0.0f;
  float dim = pressed ? -0.08f : 0.0f;
  const ButtonColors& red = kButtons[3];
  DropShadow(c, Circle(40, 42, 36), 0, pressed ? 1.0f : 2.5f, 2.5f, 0.3f);
  Fill(c, Circle(40, 40, 37), Color{1, 1, 1, 1});  // a white ring lifts it off any window frame
  Fill(c, Circle(40, 40, 34), red.outline);
  Fill(c, Circle(40, 41, 31), Tone(red.lip, dim));
  Shape face = Circle(40, 37 + sink, 31 - sink * 0.4f);
  Fill(c, face, Linear({0, 8}, {0, 68}, {{0, Tone(red.top, dim)}, {1, Tone(red.bottom, dim)}}));
  Gloss(c, Grow(face, -3), 9 + sink, 36, 0.35f);
  // The cross, with a darker copy under it for depth.
  auto cross = [&](float dy) {
    return Union(Capsule({28, 25 + dy}, {52, 49 + dy}, 5.2f), Capsule({52, 25 + dy}, {28, 49 + dy}, 5.2f));
  };
  Fill(c, cross(sink + 2.5f), WithAlpha(red.outline, 0.7f));
  Fill(c, cross(sink), Color{1, 1, 1, 1});
  return c;
}

Canvas RedDot() {
  Canvas c(32, 32);
  DropShadow(c, Circle(16, 16, 14), 0, 1, 1.5f, 0.3f);
  Fill(c, Circle(16, 16, 14), Color{1, 1, 1, 1});
  Shape dot = Circle(16, 16, 11.5f);
  Fill(c, dot, Linear({0, 5}, {0, 27}, {{0, Hex(0xFF7A68)}, {1, Hex(0xDE2B26)}}));
  Fill(c, Ellipse(12.5f, 11, 4.5f, 3), Color{1, 1, 1, 0.65f});
  return c;
}

// Plain white on purpose: the game tints it dark and sweeps it round as a cool-down fill.
Canvas CooldownMask() {
  Canvas c(96, 96);
  Fill(c, RoundRect(0, 0, 96, 96, 22), Color{1, 1, 1, 1});
  return c;
}

Canvas WindowPanel() {
  Canvas c(192, 192);
  DropShadow(c, RoundRect(6, 8, 186, 186, 36), 0, 4, 6, 0.35f);
  Fill(c, RoundRect(4, 4, 188, 184, 36), kInk);
  Shape frame = RoundRect(7, 7, 185, 181, 33);
  Fill(c, frame, Linear({0, 7}, {0, 181}, {{0, kWoodLight}, {1, kWoodDark}}));
  Fill(c, Subtract(frame, Moved(frame, 0, 2)), Color{1, 0.95f, 0.8f, 0.6f}, 0, Blend::kAtop);
  // Four brass studs in the corners of the frame.
  for (auto [x, y] : {Vec2{18, 18}, Vec2{174, 18}, Vec2{18, 170}, Vec2{174, 170}}) {
    Fill(c, Circle(x, y + 0.8f, 3.2f), WithAlpha(kInk, 0.5f));
    Fill(c, Circle(x, y, 3), Linear({0, y - 3}, {0, y + 3}, {{0, kGoldLight}, {1, kGoldDark}}));
  }
  Fill(c, RoundRect(22, 22, 170, 166, 22), Hex(0x8A5428));
  Shape paper = RoundRect(24, 24, 168, 164, 20);
  Fill(c, paper, Linear({0, 24}, {0, 164}, {{0, kCreamLight}, {1, kCreamDark}}));
  InnerShadow(c, paper, 6, 2, 0.16f);
  return c;
}

Canvas InsetPanel() {
  Canvas c(96, 96);
  Fill(c, RoundRect(2, 2, 94, 94, 18), Color{1, 1, 1, 0.55f});  // light lower rim: looks carved in
  Fill(c, RoundRect(2, 1, 94, 92, 18), Hex(0xBE8E55));
  Shape inner = RoundRect(4, 3, 92, 90, 16);
  Fill(c, inner, Linear({0, 3}, {0, 90}, {{0, kTanDark}, {1, kTanLight}}));
  InnerShadow(c, inner, 7, 3, 0.22f);
  return c;
}

// A card for list rows: lighter than the window paper, with a soft bottom edge.
Canvas RowCard() {
  Canvas c(96, 96);
  DropShadow(c, RoundRect(2, 2, 94, 92, 16), 0, 2, 1.5f, 0.25f);
  Fill(c, RoundRect(2, 2, 94, 92, 16), Hex(0xD9AE72));
  Shape card = RoundRect(4, 4, 92, 88, 14);
  Fill(c, card, Linear({0, 4}, {0, 88}, {{0, Hex(0xFFFDF6)}, {1, Hex(0xFFF1D6)}}));
  Fill(c, Subtract(card, Moved(card, 0, -3)), Color{0.85f, 0.65f, 0.4f, 0.35f}, 0, Blend::kAtop);
  return c;
}

Canvas TitlePlate() {
  Canvas c(128, 64);
  DropShadow(c, RoundRect(4, 4, 124, 58, 20), 0, 3, 2, 0.3f);
  Fill(c, RoundRect(2, 2, 126, 58, 22), kInk);
  Shape face = RoundRect(5, 5, 123, 55, 19);
  Fill(c, face, Linear({0, 5}, {0, 55}, {{0, Hex(0xF27C45)}, {1, Hex(0xC44B2A)}}));
  Fill(c, Subtract(face, Moved(face, 0, 2.5f)), Color{1, 0.9f, 0.75f, 0.55f}, 0, Blend::kAtop);
  Gloss(c, Grow(face, -3), 7, 26, 0.25f);
  // Stitched trim along the edge.
  Shape trim = Subtract(Grow(face, -4), Grow(face, -5.4f));
  Fill(c, trim, Color{1, 0.85f, 0.6f, 0.45f}, 0, Blend::kAtop);
  return c;
}

Canvas SliderTrack() {
  Canvas c(64, 24);
  Fill(c, RoundRect(0, 0, 64, 24, 12), kInk);
  Shape groove = RoundRect(2, 2, 62, 22, 10);
  Fill(c, groove, Linear({0, 2}, {0, 22}, {{0, Hex(0x3A2212)}, {1, Hex(0x6B4526)}}));
  InnerShadow(c, groove, 5, 2, 0.35f);
  return c;
}

Canvas SliderFill() {
  Canvas c(64, 24);
  Shape bar = RoundRect(2, 2, 62, 22, 10);
  Fill(c, bar, Linear({0, 2}, {0, 22}, {{0, kGoldLight}, {0.55f, kGold}, {1, kGoldDark}}));
  Fill(c, Capsule({9, 7}, {55, 7}, 2.2f), Color{1, 1, 1, 0.55f}, 0, Blend::kAtop);
  return c;
}

Canvas SliderKnob() {
  Canvas c(48, 48);
  DropShadow(c, Circle(24, 24, 19), 0, 2.5f, 2, 0.35f);
  Fill(c, Circle(24, 24, 20), kGoldInk);
  Shape face = Circle(24, 24, 17.5f);
  Fill(c, face, Linear({0, 6}, {0, 42}, {{0, Hex(0xFFFFFF)}, {1, Hex(0xFFE2A0)}}));
  Fill(c, Ring(24, 24, 11, 3), Linear({0, 13}, {0, 35}, {{0, kGold}, {1, kGoldDark}}));
  Fill(c, Ellipse(19, 15, 6, 3.5f), Color{1, 1, 1, 0.8f});
  return c;
}

Canvas InputField() {
  Canvas c(96, 64);
  Fill(c, RoundRect(2, 2, 94, 62, 14), Color{1, 1, 1, 0.6f});
  Fill(c, RoundRect(2, 1, 94, 60, 14), Hex(0xB98A52));
  Shape box = RoundRect(4, 3, 92, 58, 12);
  Fill(c, box, Linear({0, 3}, {0, 58}, {{0, Hex(0xFFF6E4)}, {1, Hex(0xFFFFFF)}}));
  InnerShadow(c, box, 6, 2.5f, 0.2f);
  return c;
}

Canvas ProgressFrame() {
  Canvas c(96, 40);
  Fill(c, RoundRect(0, 0, 96, 40, 20), kInk);
  Shape groove = RoundRect(3, 3, 93, 37, 17);
  Fill(c, groove, Linear({0, 3}, {0, 37}, {{0, Hex(0x2E1A0D)}, {1, Hex(0x5A3A20)}}));
  InnerShadow(c, groove, 6, 2.5f, 0.35f);
  return c;
}

// Sized to sit inside the frame's groove (frame inset 3 px on every side).
Canvas ProgressFill() {
  Canvas c(96, 34);
  Shape bar = RoundRect(0, 0, 96, 34, 17);
  Fill(c, bar, Linear({0, 0}, {0, 34}, {{0, Hex(0xC6F57E)}, {0.5f, Hex(0x7BD443)}, {1, Hex(0x3E9E33)}}));
  Fill(c, Capsule({12, 8}, {84, 8}, 3), Color{1, 1, 1, 0.45f}, 0, Blend::kAtop);
  Fill(c, Subtract(bar, Moved(bar, 0, -2.5f)), Color{0.1f, 0.3f, 0.05f, 0.35f}, 0, Blend::kAtop);
  return c;
}

Canvas Toast() {
  Canvas c(96, 64);
  Fill(c, RoundRect(0, 0, 96, 64, 24), Color{0.08f, 0.05f, 0.03f, 0.74f});
  Fill(c, Subtract(RoundRect(1, 1, 95, 63, 23), RoundRect(2.5f, 2.5f, 93.5f, 61.5f, 21.5f)),
       Color{1, 1, 1, 0.12f});
  return c;
}

}  // namespace

void DrawSkin(Output& out) {
  for (const ButtonColors& k : kButtons) {
    std::string base = std::string("Res/ui/button_") + k.name;
    out.Picture(base, Button(k, false), std::string("rounded button, ") + k.name, kButtonSlice);
    out.Picture(base + "_pressed", Button(k, true), std::string("rounded button, ") + k.name + ", pressed",
                kButtonSlice);
  }
  out.Picture("Res/ui/button_close", CloseButton(false), "round close button with a cross");
  out.Picture("Res/ui/button_close_pressed", CloseButton(true), "round close button, pressed");
  out.Picture("Res/ui/panel_window", WindowPanel(), "window background: wooden frame around cream paper",
              Slice{44, 44, 44, 48});
  out.Picture("Res/ui/panel_inset", InsetPanel(), "darker inset area inside a window", Slice{22, 22, 22, 22});
  out.Picture("Res/ui/panel_row", RowCard(), "card behind one row of a list", Slice{20, 20, 20, 22});
  out.Picture("Res/ui/title_plate", TitlePlate(), "plate behind a window title", Slice{28, 26, 28, 30});
  out.Picture("Res/ui/red_dot", RedDot(), "notification dot");
  out.Picture("Res/ui/cooldown_mask", CooldownMask(), "white rounded square for a radial cool-down fill",
              Slice{24, 24, 24, 24});
  out.Picture("Res/ui/slider_track", SliderTrack(), "slider groove", Slice{12, 11, 12, 11});
  out.Picture("Res/ui/slider_fill", SliderFill(), "slider filled part (same size as the groove)",
              Slice{12, 11, 12, 11});
  out.Picture("Res/ui/slider_knob", SliderKnob(), "slider handle");
  out.Picture("Res/ui/input_field", InputField(), "text input background", Slice{18, 18, 18, 18});
  out.Picture("Res/ui/progress_frame", ProgressFrame(), "progress bar frame", Slice{20, 19, 20, 19});
  out.Picture("Res/ui/progress_fill", ProgressFill(), "progress bar fill, inset 3 px inside the frame",
              Slice{17, 16, 17, 16});
  out.Picture("Res/ui/toast", Toast(), "dark translucent backdrop of a toast", Slice{24, 24, 24, 24});
}

}  // namespace art
