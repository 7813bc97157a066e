#include "platform/sdl/sdl_device.h"

#include <SDL.h>
#include <SDL_system.h>

#include <algorithm>
#include <cctype>

#include "platform/dev_log.h"
#include "platform/headless/headless_device.h"

void SdlDevice::SetScreenSleepTimeout(int seconds) {
  // Only a phone keeps its screen on for the game: a desktop's screen saver and lock stay the user's.
  if (!IsAndroid()) return;
  if (seconds < 0) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

std::string SdlDevice::PlatformName() const {
  return SDL_GetPlatform();
}

bool SdlDevice::IsAndroid() const {
  return PlatformName() == "Android";
}

bool SdlDevice::HasPermission([[maybe_unused]] const std::string& permission) const {
#ifdef __ANDROID__
  // Looking must not ask: a check through SDL's request would prompt, and the request after it again.
  return granted_.contains(permission);
#else
  return true;
#endif
}

void SdlDevice::RequestPermission([[maybe_unused]] const std::string& permission) {
#ifdef __ANDROID__
  if (SDL_AndroidRequestPermission(permission.c_str()) == SDL_TRUE) granted_.insert(permission);
#endif
}

std::filesystem::path SdlDevice::DataFolder() const {
  // No organisation folder: on a desktop this is $XDG_DATA_HOME/cartline, where headless runs keep
  // their saves too; on a phone it is the app's private storage.
  if (char* path = SDL_GetPrefPath("", "cartline")) {
    std::filesystem::path folder = std::filesystem::u8path(path);
    SDL_free(path);
    return folder.parent_path();  // without the trailing separator
  }
  devlog::Warn("device: no data folder from SDL ({}); using the desktop default", SDL_GetError());
  return HeadlessDevice().DataFolder();
}

bool IsWebAddress(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t host = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
  if (host == 0 || url.size() <= host) return false;
  if (url[host] == '/' || url[host] == '.' || url[host] == ':' || url[host] == '@') return false;
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

bool SdlDevice::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    devlog::Warn("device: not opening \"{}\": not a web address", url);
    return false;
  }
  int result = open_url ? open_url(url.c_str()) : SDL_OpenURL(url.c_str());
  if (result != 0) devlog::Warn("device: cannot open {}: {}", url, SDL_GetError());
  return result == 0;
}
