#pragma once

// A colour with channels from 0 to 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color&) const = default;
};
