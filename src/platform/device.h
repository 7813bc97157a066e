#pragma once
// What the game asks of the device it runs on. The headless device (platform/headless/) answers for
// tests and tools and records what it was asked; the window front end and the phone build bring their own.
#include <filesystem>
#include <string>

class Device {
 public:
  virtual ~Device() = default;
  // Keeps the screen on while the game runs (a negative time-out: never sleep).
  virtual void SetScreenSleepTimeout(int seconds) = 0;
  virtual std::string PlatformName() const = 0;
  // Whether the game runs on an Android phone: the ad results and the permissions differ there.
  virtual bool IsAndroid() const = 0;
  // The per-user folder where the game keeps its saves.
  virtual std::filesystem::path DataFolder() const = 0;
  virtual bool OpenUrl(const std::string& url) = 0;
  // Runtime permissions ("android.permission.READ_PHONE_STATE"). A platform without them has every
  // permission; a request is never awaited: its answer shows in a later HasPermission.
  virtual bool HasPermission(const std::string& permission) const = 0;
  virtual void RequestPermission(const std::string& permission) = 0;
};
