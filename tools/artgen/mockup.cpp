// Mock-ups of the game screen and of a window, assembled from the generated pictures the way the
// game lays them out, to judge whether the pieces belong together. Never shipped.
#include <cmath>
#include <map>
#include <string>

#include "families.h"
#include "pieces.h"
#include "shapes.h"

namespace art {

namespace {

// Looks up pictures by name for the mock-ups. It keeps pointers into the previews vector rather
// than copies, so that vector must outlive the board and stay unchanged meanwhile.
class Board {
 public:
  explicit Board(const std::vector<Preview>& previews) {
    // Previews without a full picture are left out, and when a name occurs twice emplace keeps the
    // first.
    for (const Preview& p : previews)
      if (p.full) pics_.emplace(p.name, &p);
  }

  // Null for an unknown name; otherwise the pointer leads into the preview itself, so it lasts
  // only as long as the previews do.
  const Canvas* Get(const std::string& name) const {
    auto it = pics_.find(name);
    return it == pics_.end() ? nullptr : &*it->second->full;
  }

  // Draws a picture into the rectangle, scaled (nine-sliced when it has borders).
  void Put(Canvas& dst, const std::string& name, int x, int y, int w, int h) const {
    auto it = pics_.find(name);
    // An unknown name draws nothing, so a missing picture leaves a gap instead of stopping the
    // mock-up.
    if (it == pics_.end()) return;
    const Preview& p = *it->second;
    if (p.slice)
      dst.Draw(p.full->NineSliced(w, h, p.slice->left, p.slice->top, p.slice->right, p.slice->bottom), x, y);
    else
      dst.Draw(p.full->width() == w && p.full->height() == h ? *p.full : p.full->Resized(w, h), x, y);
  }

  // Goes through Put, so a picture with slice borders is still nine-sliced to the scaled size
  // rather than shrunk evenly. Sizes are truncated to whole pixels.
  void PutNatural(Canvas& dst, const std::string& name, int x, int y, float scale = 1) const {
    if (const Canvas* c = Get(name))
      Put(dst, name, x, y, static_cast<int>(c->width() * scale), static_cast<int>(c->height() * scale));
  }

 private:
  std::map<std::string, const Preview*> pics_;
};

// Draws nothing unless all three parts are found. Tinting works on the resized copies, so the
// shared pictures keep their colours for the next cart.
void Cart(Canvas& dst, const Board& b, int x, int y, float scale, Color upper, Color lower, bool loaded) {
  const Canvas *up = b.Get("Res/scene/cart_upper"), *low = b.Get("Res/scene/cart_lower"),
               *ore = b.Get("Res/scene/cart_ore");
  if (!up || !low || !ore) return;
  int w = static_cast<int>(kCartWidth * scale);
  Canvas u = up->Resized(w, static_cast<int>(kCartUpperHeight * scale));
  Canvas l = low->Resized(w, static_cast<int>(kCartLowerHeight * scale));
  Tint(u, upper);
  Tint(l, lower);
  // Order matters: the upper part goes on last and hides the bottom of the load, which starts 14
  // cart units above it.
  dst.Draw(l, x, y + static_cast<int>(kCartLowerTop * scale));
  if (loaded) dst.Draw(ore->Resized(w, static_cast<int>(28 * scale)), x, y - static_cast<int>(14 * scale));
  dst.Draw(u, x, y);
}

Canvas Screen(const Board& b) {
  Canvas c(720, 1280);
  b.Put(c, "Res/scene/background", 0, 0, 720, 1280);
  b.PutNatural(c, "Res/山/0", 40, 160);
  // The track, tiled downwards.
  if (const Canvas* road = b.Get("Res/scene/road")) {
    // The strip has its own canvas so that the last tile is cut off at 450 pixels, ending the
    // track at y = 998.
    Canvas strip(300, 450);
    // Same height and no top or bottom border, so only the width changes and the 28-pixel edges
    // keep theirs.
    Canvas tile = road->NineSliced(300, road->height(), 28, 0, 28, 0);
    for (int y = 0; y < strip.height(); y += tile.height()) strip.Draw(tile, 0, y);
    c.Draw(strip, 210, 548);
  }
  const Color colours[][2] = {{Hex(0xFF8A2A), Hex(0x55606C)},
                              {Hex(0x4FA8F0), Hex(0x3A3F48)},
                              {Hex(0x6CCB4A), Hex(0x6B4A2E)},
                              {Hex(0xF25A5A), Hex(0x444444)}};
  // Left, top and a loaded flag. Rows are sorted by y, so carts further down overlap those above.
  const int carts[][3] = {{236, 590, 1}, {330, 640, 0}, {430, 700, 1}, {262, 770, 0},
                          {380, 820, 1}, {300, 900, 1}, {450, 930, 0}, {240, 960, 1}};
  for (int i = 0; i < 8; ++i)
    Cart(c, b, carts[i][0], carts[i][1], 0.55f, colours[i % 4][0], colours[i % 4][1], carts[i][2]);
  // Drawn after the carts, to cover any that reach into the buildings.
  b.PutNatural(c, "Res/scene/depot", 20, 1000, 0.8f);
  b.PutNatural(c, "Res/scene/warehouse", 372, 930, 0.92f);
  // Top bar: gold and ore, and the selling progress.
  b.Put(c, "Res/ui/panel_inset", 16, 16, 688, 76);
  b.Put(c, "Res/icon/coin", 28, 24, 60, 60);
  b.Put(c, "Res/icon/ore", 372, 24, 60, 60);
  b.Put(c, "Res/ui/progress_frame", 16, 100, 688, 36);
  // Inset 3 pixels within the frame: 400 of the 682 available, about 59% full.
  b.Put(c, "Res/ui/progress_fill", 19, 103, 400, 30);
  // The function bar.
  const char* buttons[] = {"orange", "blue", "green", "gold"};
  const char* glyphs[] = {"cart", "bag", "gift", "video"};
  for (int i = 0; i < 4; ++i) {
    // 160-pixel buttons with 12-pixel gaps; the second is shown pressed, its glyph 5 pixels lower.
    int x = 20 + i * 172;
    b.Put(c, std::string("Res/ui/button_") + buttons[i] + (i == 1 ? "_pressed" : ""), x, 1176, 160, 84);
    b.Put(c, std::string("Res/icon/") + glyphs[i], x + 50, 1180 + (i == 1 ? 5 : 0), 60, 60);
  }
  b.PutNatural(c, "Res/ui/red_dot", 20 + 172 * 2 + 136, 1168);
  b.Put(c, "Res/ui/toast", 180, 1080, 360, 64);
  // The 96-pixel ring starts at (568, 1170), which puts its centre at (616, 1218), the middle of
  // the fourth button.
  b.PutNatural(c, "Res/ui/tap_ring", 20 + 172 * 3 + 32, 1170);
  b.PutNatural(c, "Res/ui/pointer_hand", 20 + 172 * 3 + 40, 1150);
  return c;
}

// Paints over a copy of the finished screen, so the caller's picture stays as it was.
Canvas Window(const Board& b, const Canvas& screen) {
  Canvas c = screen;
  Fill(c, RoundRect(0, 0, 720, 1280, 0), Color{0, 0, 0, 0.5f});
  b.Put(c, "Res/ui/panel_window", 40, 240, 640, 800);
  b.Put(c, "Res/ui/title_plate", 200, 212, 320, 72);
  b.PutNatural(c, "Res/ui/button_close", 610, 236);
  b.Put(c, "Res/ui/panel_inset", 88, 306, 544, 140);
  b.Put(c, "Res/icon/coin", 110, 330, 90, 90);
  b.Put(c, "Res/icon/ore", 380, 330, 90, 90);
  for (int i = 0; i < 3; ++i) {
    int y = 466 + i * 108;
    b.Put(c, "Res/ui/panel_row", 88, y, 544, 96);
    b.Put(c, "Res/icon/cart", 104, y + 14, 68, 68);
    b.Put(c, i == 2 ? "Res/ui/button_grey" : "Res/ui/button_green", 460, y + 14, 156, 68);
    if (i == 0) b.PutNatural(c, "Res/ui/red_dot", 600, y + 6);
  }
  b.Put(c, "Res/ui/slider_track", 120, 806, 480, 24);
  b.Put(c, "Res/ui/slider_fill", 120, 806, 300, 24);
  b.PutNatural(c, "Res/ui/slider_knob", 396, 794);
  b.Put(c, "Res/ui/input_field", 88, 850, 220, 60);
  b.Put(c, "Res/ui/progress_frame", 330, 860, 300, 40);
  b.Put(c, "Res/ui/progress_fill", 333, 863, 180, 34);
  b.Put(c, "Res/ui/button_orange", 96, 934, 240, 88);
  b.Put(c, "Res/ui/button_red", 384, 934, 240, 88);
  // The cool-down mask, darkened and swept two thirds of the way round, as the game shows it.
  Canvas mask(240, 88);
  // Prepared on a separate canvas because MapColors recolours the whole picture it is called on.
  b.Put(mask, "Res/ui/cooldown_mask", 0, 0, 240, 88);
  mask.MapColors([](Color p, int x, int y) {
    float a = std::atan2(x - 120.0f, 44.0f - y);  // 0 at the top, clockwise
    if (a < 0) a += 2 * 3.14159265f;
    // Clear up to 120 degrees, dark beyond: the right edge (90) stays clear, the bottom (180) is
    // shaded. Scaling p.a keeps the mask's soft edges.
    return Color{0, 0, 0, a > 2 * 3.14159265f / 3 ? p.a * 0.55f : 0.0f};
  });
  c.Draw(mask, 384, 934);
  return c;
}

}  // namespace

bool DrawMockups(const std::vector<Preview>& previews, const std::filesystem::path& screen,
                 const std::filesystem::path& window) {
  Board board(previews);
  Canvas s = Screen(board);
  // If saving the screen fails, the window is neither drawn nor saved.
  return SavePng(s, screen) && SavePng(Window(board, s), window);
}

}  // namespace art
