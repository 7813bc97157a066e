#include "platform/device.h"

#include <cstdlib>

std::filesystem::path HeadlessDevice::DataFolder() const {
  // The desktop convention for per-user data: $XDG_DATA_HOME, else ~/.local/share.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "cartline";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "cartline";
  }
  return std::filesystem::current_path() / "cartline-data";
}
