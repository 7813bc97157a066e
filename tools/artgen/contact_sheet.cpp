// A proof sheet of every picture on a checkerboard, for looking at the art, not for the game.
#include <algorithm>

#include "families.h"
#include "shapes.h"

namespace art {

namespace {

constexpr int kSheetWidth = 1800;
constexpr int kPad = 12;

struct Item {
  Canvas picture;
};

void Checker(Canvas& c, int x0, int y0, int w, int h) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      bool dark = ((x - x0) / 8 + (y - y0) / 8) % 2;
      c.Put(x, y, dark ? Hex(0x9aa4ad) : Hex(0xc3cbd2), 1);
    }
}

}  // namespace

bool DrawContactSheet(const std::vector<Preview>& previews, const std::filesystem::path& path) {
  // Each preview becomes one item; a nine-slice picture is followed by a stretched copy of itself.
  std::vector<Item> items;
  for (const Preview& p : previews) {
    items.push_back({p.picture});
    if (p.slice) {
      const Slice& s = *p.slice;
      int w = p.picture.width() * 5 / 2, h = std::max(p.picture.height() * 4 / 3, s.top + s.bottom + 8);
      items.push_back({p.picture.NineSliced(w, h, s.left, s.top, s.right, s.bottom)});
    }
  }
  // Shelf packing: left to right, a new shelf when the row is full.
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = kPad, y = kPad, shelf = 0;
  for (const Item& it : items) {
    if (x + it.picture.width() + kPad > kSheetWidth) {
      x = kPad;
      y += shelf + kPad;
      shelf = 0;
    }
    places.push_back({x, y});
    x += it.picture.width() + kPad;
    shelf = std::max(shelf, it.picture.height());
  }
  Canvas sheet(kSheetWidth, y + shelf + kPad);
  sheet.Fill(Hex(0x30363d));
  for (size_t i = 0; i < items.size(); ++i) {
    const Canvas& pic = items[i].picture;
    Checker(sheet, places[i].x, places[i].y, pic.width(), pic.height());
    sheet.Draw(pic, places[i].x, places[i].y);
  }
  return SavePng(sheet, path);
}

}  // namespace art
