/*
 * Builds the data folder's path from the environment and keeps requests in memory, opening nothing
 * on a real system.
 */
#include "platform/headless/headless_device.h"

#include <cstdlib>

#include "platform/dev_log.h"

std::filesystem::path HeadlessDevice::DataFolder() const {
  // The desktop convention for per-user data: $XDG_DATA_HOME, else ~/.local/share.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "cartline";
  // An empty variable counts as unset. With XDG_DATA_HOME unset, HOME=/home/user gives
  // /home/user/.local/share/cartline.
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "cartline";
  }
  return std::filesystem::current_path() / "cartline-data";
}

bool HeadlessDevice::OpenUrl(const std::string& url) {
  opened_urls.push_back(url);
  devlog::Info("device: open {}", url);
  return true;
}

void HeadlessDevice::RequestPermission(const std::string& permission) {
  permission_requests.push_back(permission);
  if (grants_permissions) granted.insert(permission);
}
