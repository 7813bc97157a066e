#pragma once
// The device as SDL sees it: the screen saver, the platform's name, the per-user data folder (the same
// folder the headless device uses on a desktop), opening web addresses in the browser and, on a phone,
// the runtime permissions.
#include <functional>
#include <set>
#include <string>

#include "platform/device.h"

class SdlDevice : public Device {
 public:
  // On a phone a negative time-out keeps the screen on while the game runs and any other lets it sleep
  // again; a desktop's screen saver and screen lock are left alone.
  void SetScreenSleepTimeout(int seconds) override;
  std::string PlatformName() const override;
  bool IsAndroid() const override;
  std::filesystem::path DataFolder() const override;
  // Only http and https addresses (from the deployment settings) are opened; anything else is refused.
  bool OpenUrl(const std::string& url) override;
  // A desktop has no runtime permissions: it holds them all and asks for none. On a phone SDL can only
  // ask by requesting (which waits for the player's answer), so what is held is what a request of this
  // run was granted; a permission held from before is granted by its first request without a prompt.
  bool HasPermission(const std::string& permission) const override;
  void RequestPermission(const std::string& permission) override;

  // What opens an address; SDL_OpenURL unless a test replaces it. Answers 0 on success.
  std::function<int(const char*)> open_url;

 private:
  std::set<std::string> granted_;
};

// Whether an address is a plain web address: http:// or https://, a host, no spaces or control
// characters.
bool IsWebAddress(const std::string& url);
