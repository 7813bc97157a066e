#pragma once
// What the game asks of the device it runs on. The headless device answers for tests and tools; the
// window front end and the phone build bring their own.
#include <filesystem>
#include <string>

class Device {
 public:
  virtual ~Device() = default;
  // Keeps the screen on while the game runs (a negative time-out: never sleep).
  virtual void SetScreenSleepTimeout(int seconds) = 0;
  virtual std::string PlatformName() const = 0;
  // The per-user folder where the game keeps its saves.
  virtual std::filesystem::path DataFolder() const = 0;
  virtual bool OpenUrl(const std::string& url) = 0;
};

class HeadlessDevice : public Device {
 public:
  int screen_sleep_timeout = 0;
  void SetScreenSleepTimeout(int seconds) override { screen_sleep_timeout = seconds; }
  std::string PlatformName() const override { return "headless"; }
  std::filesystem::path DataFolder() const override;
  bool OpenUrl(const std::string&) override { return false; }
};
