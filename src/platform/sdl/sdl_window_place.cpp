/*
 * Keeps the desktop window's size, position and full-screen flag in a small JSON file.
 * WindowPlaceFile yields the path that the caller hands to the load and save functions, and an
 * empty path makes both give up. Loading checks each value before use, as the file may have been
 * edited by hand.
 */
#include "platform/sdl/sdl_window_place.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

fs::path WindowPlaceFile() {
#ifdef __ANDROID__
  return {};  // always the whole screen
#endif
  // A relative XDG_CONFIG_HOME is passed over, as an empty one is, and HOME is tried next.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
    return fs::path(config) / "cartline" / "window.json";
  }
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".config/cartline/window.json";
  return {};
}

std::optional<WindowPlace> LoadWindowPlace(const fs::path& file) {
  std::ifstream in(file);
  if (file.empty() || !in) return std::nullopt;
  // With exceptions off, broken text parses to a discarded value, which the object test below
  // turns away.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  auto number = [&](const char* key) -> std::optional<int> {
    if (!doc.contains(key) || !doc[key].is_number_integer()) return std::nullopt;
    const auto value = doc[key].get<long long>();
    // Tested while still a long long, so the cast to int cannot overflow.
    if (value < -100000 || value > 100000) return std::nullopt;
    return static_cast<int>(value);
  };
  WindowPlace place;
  auto width = number("width"), height = number("height");
  // A size below the window's smallest is no size to come back to.
  if (!width || !height || *width < 180 || *height < 320) return std::nullopt;
  place.width = *width;
  place.height = *height;
  place.x = number("x");
  place.y = number("y");
  // Half a position is useless: if either coordinate is missing, both are dropped.
  if (!place.x || !place.y) place.x = place.y = std::nullopt;
  place.fullscreen =
      doc.contains("fullscreen") && doc["fullscreen"].is_boolean() && doc["fullscreen"].get<bool>();
  return place;
}

bool SaveWindowPlace(const fs::path& file, const WindowPlace& place) {
  if (file.empty()) return false;
  nlohmann::json doc = {{"width", place.width}, {"height", place.height}, {"fullscreen", place.fullscreen}};
  if (place.x && place.y) {
    doc["x"] = *place.x;
    doc["y"] = *place.y;
  }
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << doc.dump(2) << '\n';
    // The flush brings a write error to light before the rename can replace the old file.
    if (!out.flush()) return false;
  }
  fs::rename(temporary, file, ec);
  return !ec;
}
